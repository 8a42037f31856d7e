/*
 * Converts animation events between JSON and their struct. Read goes through the members one by
 * one so that it can name an unknown one, and picks the argument's type from the kind of JSON
 * value; Write emits the argument in that same type.
 */
#include "engine/anim/AnimationEvent.h"

#include "engine/reflect/ValueCodec.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

void JsonCodec<AnimationEvent>::Read(const Json& j, AnimationEvent& out, ReadContext& ctx) {
    if (!j.is_object()) return ctx.Expected("an event {\"time\", \"function\", \"argument\"}", j);
    // Clears what out held before, so members absent from the JSON get their defaults.
    out = AnimationEvent{};
    for (auto it = j.begin(); it != j.end(); ++it) {
        ReadContext::Scope s(ctx, it.key());
        const Json& v = it.value();
        if (it.key() == "time") {
            ReadValue(v, out.time, ctx);
        } else if (it.key() == "function") {
            ReadValue(v, out.function, ctx);
        } else if (it.key() == "argument") {
            // The kind of number decides: 40 becomes an int, 40.0 a float. The library counts
            // unsigned numbers as integers too, so they are tested apart and compared as unsigned.
            // 3000000000 is above the int limit and not a float number, so it is rejected rather
            // than rounded.
            if (v.is_boolean())
                out.argument = v.get<bool>();
            else if (v.is_number_integer() && !v.is_number_unsigned() &&
                     v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                     v.get<int64_t>() <= std::numeric_limits<int>::max())
                out.argument = static_cast<int>(v.get<int64_t>());
            else if (v.is_number_unsigned() && v.get<uint64_t>() <= std::numeric_limits<int>::max())
                out.argument = static_cast<int>(v.get<uint64_t>());
            else if (v.is_number_float() && std::isfinite(static_cast<float>(v.get<double>())))
                out.argument = static_cast<float>(v.get<double>());
            else if (v.is_string())
                out.argument = v.get<std::string>();
            else
                ctx.Expected("an event argument (an int, float, string or bool)", v);
        } else {
            ctx.Error("unknown member '" + it.key() + "' (an event has time, function and argument)");
        }
    }
    if (out.function.empty()) ctx.Error("an event needs a \"function\", the operation it calls");
}

Json JsonCodec<AnimationEvent>::Write(const AnimationEvent& e, WriteContext&) {
    Json j = {{"time", FloatToJson(e.time)}, {"function", e.function}};
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            // An event without an argument matches neither branch and gets no "argument" member,
            // which Read turns back into the default.
            if constexpr (std::is_same_v<A, float>)
                j["argument"] = FloatToJson(a);
            else if constexpr (std::is_same_v<A, int> || std::is_same_v<A, bool> ||
                               std::is_same_v<A, std::string>)
                j["argument"] = a;
        },
        e.argument);
    return j;
}

} // namespace engine
