#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// What a type is to the engine, without what the engine knows of it: component headers declare
// their Reflect with TypeBuilder<T> and code asks for TypeOf<T>(), and neither needs the JSON
// codecs. The builder's operations are defined in engine/reflect/TypeBuilder.h, which the file
// that writes a type's Reflect includes.
struct TypeInfo;
class Asset;
enum class ContentKind;

// The one list of a type's fields and operations, in declaration order:
//   void Bomb::Reflect(TypeBuilder<Bomb>& t) { t.Field("fuse", &Bomb::fuse).Method("Explode",
//   &Bomb::Explode); }
template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M, class C> TypeBuilder& Field(std::string_view name, M C::*member);
    // A string field naming content the game loads by itself when it runs (a template to copy):
    // `zuno check` looks the name up. Empty names none.
    template <class C> TypeBuilder& Field(std::string_view name, std::string C::*member, ContentKind names);
    template <class C, class R, class... A> TypeBuilder& Method(std::string_view name, R (C::*fn)(A...));
    template <class C, class R, class... A>
    TypeBuilder& Method(std::string_view name, R (C::*fn)(A...) const);
    // Takes over the fields and operations of a reflected base class, before this type's own.
    template <class B> TypeBuilder& Base();

private:
    template <class C, class R, class... A, class Fn> TypeBuilder& AddMethod(std::string_view name, Fn fn);
    template <class Info> static void Put(std::vector<Info>& list, Info item);

    TypeInfo& info_;
};

template <class T>
concept Reflected = requires(TypeBuilder<T>& b) {
    T::Reflect(b);
};

// Everything about T that only the compiler knows, handed to the registry once.
struct TypeFacts {
    const std::type_info* type = nullptr;
    bool isComponent = false;
    bool isAsset = false;
    uint16_t hooks = 0;
    HookWalk walks[3] = {nullptr, nullptr, nullptr};
    void* (*fromComponent)(Component*) = nullptr;
    Component* (*createComponent)() = nullptr;
    void* (*fromAsset)(Asset*) = nullptr;
    std::shared_ptr<void> (*createShared)() = nullptr;
    std::shared_ptr<Asset> (*createAsset)() = nullptr;
    void (*reflect)(TypeInfo&) = nullptr;
};

// Made once per type (engine/reflect/TypeRegistry.cpp).
TypeInfo& BuildType(const TypeFacts& facts);

namespace detail {
template <class T> TypeFacts FactsOf() {
    TypeFacts f;
    f.type = &typeid(T);
    if constexpr (std::is_base_of_v<Component, T>) {
        f.isComponent = true;
        f.hooks = HooksOf<T>();
        if constexpr ((HooksOf<T>() & kHookUpdate) != 0) f.walks[0] = &WalkUpdate<T>;
        if constexpr ((HooksOf<T>() & kHookLateUpdate) != 0) f.walks[1] = &WalkLateUpdate<T>;
        if constexpr ((HooksOf<T>() & kHookFixedUpdate) != 0) f.walks[2] = &WalkFixedUpdate<T>;
        f.fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            f.createComponent = []() -> Component* { return new T(); };
    } else {
        f.isAsset = std::is_base_of_v<Asset, T>;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            f.createShared = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
            if constexpr (std::is_base_of_v<Asset, T>) {
                f.createAsset = [] { return std::shared_ptr<Asset>(std::make_shared<T>()); };
                f.fromAsset = [](Asset* a) -> void* { return static_cast<T*>(a); };
            }
        }
    }
    if constexpr (Reflected<T>)
        f.reflect = [](TypeInfo& info) {
            TypeBuilder<T> builder(info);
            T::Reflect(builder);
        };
    return f;
}
} // namespace detail

template <class T> const TypeInfo& TypeOf() {
    static TypeInfo& info = BuildType(detail::FactsOf<T>());
    return info;
}

} // namespace engine
