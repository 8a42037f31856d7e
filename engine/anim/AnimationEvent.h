#pragma once

#include <string>

#include "engine/reflect/JsonFwd.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

// A call at a time of a clip: the named operation on every component of the animated object.
//   {"time": 0.4, "function": "FootStep"}  or  {"time": 1, "function": "TakeDamage", "argument": 40}
struct AnimationEvent {
    float time = 0;
    std::string function;
    CallArg argument; // none, int, float, string or bool
};

template <> struct JsonCodec<AnimationEvent> {
    static void Read(const Json& j, AnimationEvent& out, ReadContext& ctx);
    static Json Write(const AnimationEvent& e, WriteContext& ctx);
};

} // namespace engine
