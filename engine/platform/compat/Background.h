#pragma once

#include <future>
#include <type_traits>
#include <utility>

namespace engine {

// Runs work beside the frame loop, its result to be collected from the future. The page has no
// threads: there the work runs at once, and the future is ready when this returns.
template <class Work> std::future<std::invoke_result_t<Work>> RunInBackground(Work&& work) {
#ifdef __EMSCRIPTEN__
    using Result = std::invoke_result_t<Work>;
    std::promise<Result> done;
    try {
        if constexpr (std::is_void_v<Result>) {
            work();
            done.set_value();
        } else {
            done.set_value(work());
        }
    } catch (...) {
        done.set_exception(std::current_exception());
    }
    return done.get_future();
#else
    return std::async(std::launch::async, std::forward<Work>(work));
#endif
}

} // namespace engine
