#pragma once

#include "engine/reflect/ReadContext.h"
#include "engine/reflect/ValueCodec.h"
#include "engine/render/NamedValues.h"

namespace engine {

// Named values as a JSON object of name to value, for the Reflect of what holds them.
template <class T> struct JsonCodec<NamedValues<T>> {
    static void Read(const Json& j, NamedValues<T>& out, ReadContext& ctx) {
        if (!j.is_object()) return ctx.Expected("an object of values by name", j);
        out.Clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            ReadContext::Scope s(ctx, it.key());
            T value{};
            size_t before = ctx.errors().size();
            ReadValue(it.value(), value, ctx);
            if (ctx.errors().size() == before) out.Set(it.key(), std::move(value));
        }
    }
    static Json Write(const NamedValues<T>& values, WriteContext& ctx) {
        Json j = Json::object();
        for (const auto& [name, value] : values.entries()) j[name] = WriteValue(value, ctx);
        return j;
    }
};

} // namespace engine
