#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/JsonFwd.h"

namespace engine {

class Component;
class Asset;
class ReadContext;
class WriteContext;

// The argument a persistent call or a scene event carries to an operation.
enum class ArgKind : uint8_t { None, Int, Float, String, Bool, Object };
using CallArg = std::variant<std::monostate, int, float, std::string, bool, ObjectHandle>;
ArgKind KindOf(const CallArg& arg);
const char* ToString(ArgKind kind);

namespace detail {
// The kind of argument an operation called by name takes for a C++ parameter type.
template <class A> constexpr ArgKind ArgKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
        return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<D>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return ArgKind::String;
    else if constexpr (IsRef<D>::value || std::is_pointer_v<D>)
        return ArgKind::Object;
    else
        static_assert(
            sizeof(D) == 0,
            "the arguments of operations called by name are ints, floats, strings, bools or objects");
}
} // namespace detail

struct FieldInfo {
    std::string name;
    std::function<void(void* object, const Json& value, ReadContext& ctx)> read;
    std::function<Json(const void* object, WriteContext& ctx)> write;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None; // the first argument's kind; None for an operation without any
    std::vector<ArgKind> args;   // every argument's kind, in order
    // Calls through the member pointer, so a virtual operation runs its most derived override.
    // `call` passes one argument (ignored by an operation without any); `callWith` passes a list,
    // which must be as long as `args`. Both throw std::invalid_argument for arguments that do
    // not fit.
    std::function<void(void* object, const CallArg& arg)> call;
    std::function<void(void* object, std::span<const CallArg> args)> callWith;
};

// What the engine knows of a component, record or asset type: its fields and operations in
// declaration order, and how to make one.
struct TypeInfo {
    std::string name;
    std::type_index cppType = typeid(void);
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    bool isComponent = false;
    bool isAsset = false;
    uint16_t hooks = 0;
    // Update, LateUpdate and FixedUpdate of this exact type, for the hooks it has.
    HookWalk walks[3] = {nullptr, nullptr, nullptr};
    // Dense, from 0 in the order types are first known; the frame loop's lists are kept by it.
    int32_t index = -1;
    std::function<std::unique_ptr<Component>()> createComponent;
    void* (*fromComponent)(Component*) = nullptr;
    std::function<std::shared_ptr<void>()> createShared;
    std::function<std::shared_ptr<Asset>()> createAsset;
    void* (*fromAsset)(Asset*) = nullptr;

    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
    bool IsA(const TypeInfo& other) const;
};

} // namespace engine
