#pragma once

#include "engine/reflect/ReadContext.h"
#include "engine/reflect/ValueCodec.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A UI event's calls as JSON, checked against the value the event passes; for the Reflect of
// the elements that carry one.
template <class... A> struct JsonCodec<UiEvent<A...>> {
    static void Read(const Json& j, UiEvent<A...>& out, ReadContext& ctx) {
        ArgKind previous = ctx.dynamicArgument;
        ctx.dynamicArgument = UiEvent<A...>::kArgument;
        ReadValue(j, out.calls, ctx);
        ctx.dynamicArgument = previous;
    }
    static Json Write(const UiEvent<A...>& event, WriteContext& ctx) { return WriteValue(event.calls, ctx); }
};

} // namespace engine
