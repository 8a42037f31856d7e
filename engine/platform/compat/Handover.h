#pragma once

#include <coroutine>

namespace engine {

// How a routine that suspends hands over to the next one (its parent as it ends, its child as it
// starts one). Natively it is a tail call, so a chain of any length runs in constant stack. The
// browser build's frame loop waits through asyncify, which takes no tail calls: there the next
// routine is resumed from inside the suspension, a call deeper for each handover in a chain.
#ifdef __EMSCRIPTEN__
using Handover = void;
inline void HandOver(std::coroutine_handle<> next) {
    next.resume();
}
#else
using Handover = std::coroutine_handle<>;
inline std::coroutine_handle<> HandOver(std::coroutine_handle<> next) {
    return next;
}
#endif

} // namespace engine
