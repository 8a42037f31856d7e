/*
 * Turns member pointers of a C++ class into the type-erased read, write and call functions held by
 * its TypeInfo. Field() and Method() wrap a member in a lambda that casts the void pointer back to
 * T, Base() adapts the entries of a base class, and Put() stores them all by name. A later entry
 * replaces an earlier one of the same name, so Base() belongs before the type's own entries. At
 * call time ConvertArg() turns each CallArg into the C++ parameter, or throws when the kinds do
 * not fit.
 */
#pragma once

#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/ValueCodec.h"

namespace engine {

namespace detail {

[[noreturn]] void ThrowArgumentMismatch(ArgKind wanted, const CallArg& got);
[[noreturn]] void ThrowArgumentCount(size_t wanted, size_t got);

// Picks the one branch that suits the parameter type at compile time; an argument that branch does
// not accept falls through to the throw at the end. The result is a value without const or
// reference, but a string_view result still points into the string held by arg and must not
// outlive it.
template <class A> std::remove_cvref_t<A> ConvertArg(const CallArg& arg) {
    using D = std::remove_cvref_t<A>;
    constexpr ArgKind kind = ArgKindOf<A>();
    if constexpr (kind == ArgKind::Bool) {
        if (auto* b = std::get_if<bool>(&arg)) return *b;
    } else if constexpr (kind == ArgKind::Int) {
        if (auto* i = std::get_if<int>(&arg)) return static_cast<D>(*i);
    } else if constexpr (kind == ArgKind::Float) {
        if (auto* f = std::get_if<float>(&arg)) return static_cast<D>(*f);
        // An int widens to a float parameter, so 3 arrives as 3.0f. The reverse is not accepted:
        // 2.5f for an int parameter throws.
        if (auto* i = std::get_if<int>(&arg)) return static_cast<D>(*i);
    } else if constexpr (kind == ArgKind::String) {
        if (auto* s = std::get_if<std::string>(&arg)) return D(*s);
    } else if constexpr (kind == ArgKind::Object) {
        if (auto* h = std::get_if<ObjectHandle>(&arg)) {
            // An object of the wrong class becomes a null pointer or empty reference through
            // dynamic_cast; it does not throw, so the operation itself has to cope with null.
            Object* o = ObjectRegistry::Resolve(*h);
            if constexpr (IsRef<D>::value)
                return D(dynamic_cast<typename D::element_type*>(o));
            else
                return dynamic_cast<D>(o);
        }
        // A call without an argument is allowed here and passes null.
        if (std::holds_alternative<std::monostate>(arg)) return D{};
    }
    ThrowArgumentMismatch(kind, arg);
}

} // namespace detail

template <class T>
template <class M, class C>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string_view name, M C::*member) {
    // The member may be declared in a base C of T. The lambdas still cast to T first, so the void
    // pointer they receive must have been made from a T*.
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = std::string(name);
    f.read = [member](void* object, const Json& j, ReadContext& ctx) {
        ReadValue(j, static_cast<T*>(object)->*member, ctx);
    };
    f.write = [member](const void* object, WriteContext& ctx) {
        return Json(WriteValue(static_cast<const T*>(object)->*member, ctx));
    };
    Put(info_.fields, std::move(f));
    return *this;
}

template <class T>
template <class C>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string_view name, std::string C::*member, ContentKind names) {
    // Registers the plain field first, for its write function and its place in the list, then
    // swaps only the read function for one that also checks the name.
    Field(name, member);
    for (FieldInfo& f : info_.fields)
        if (f.name == name)
            f.read = [member, names](void* object, const Json& j, ReadContext& ctx) {
                std::string& value = static_cast<T*>(object)->*member;
                // ReadValue reports failure only through the context, so the error count tells
                // whether it worked. After a failed read the member may hold a name the content
                // never gave, which must not be checked.
                size_t before = ctx.errors().size();
                ReadValue(j, value, ctx);
                if (ctx.errors().size() == before && !value.empty()) ctx.UseName(names, value);
            };
    return *this;
}

template <class T>
template <class C, class R, class... A>
TypeBuilder<T>& TypeBuilder<T>::Method(std::string_view name, R (C::*fn)(A...)) {
    return AddMethod<C, R, A...>(name, fn);
}

template <class T>
template <class C, class R, class... A>
TypeBuilder<T>& TypeBuilder<T>::Method(std::string_view name, R (C::*fn)(A...) const) {
    return AddMethod<C, R, A...>(name, fn);
}

// Copies the entries B has at this moment; fields added to B later do not reach T.
template <class T> template <class B> TypeBuilder<T>& TypeBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
    const TypeInfo& b = TypeOf<B>();
    info_.base = &b;
    for (const FieldInfo& f : b.fields) {
        FieldInfo g;
        g.name = f.name;
        // The base's function expects a pointer made from a B*. Going from void to T and then to B
        // lets the compiler adjust the address when B does not lie at the start of T; a direct
        // cast to B would skip that.
        g.read = [r = f.read](void* o, const Json& j, ReadContext& ctx) {
            r(static_cast<B*>(static_cast<T*>(o)), j, ctx);
        };
        g.write = [w = f.write](const void* o, WriteContext& ctx) {
            return w(static_cast<const B*>(static_cast<const T*>(o)), ctx);
        };
        Put(info_.fields, std::move(g));
    }
    for (const MethodInfo& m : b.methods) {
        MethodInfo n;
        n.name = m.name;
        n.arg = m.arg;
        n.args = m.args;
        n.call = [c = m.call](void* o, const CallArg& arg) { c(static_cast<B*>(static_cast<T*>(o)), arg); };
        n.callWith = [c = m.callWith](void* o, std::span<const CallArg> args) {
            c(static_cast<B*>(static_cast<T*>(o)), args);
        };
        Put(info_.methods, std::move(n));
    }
    return *this;
}

template <class T>
template <class C, class R, class... A, class Fn>
TypeBuilder<T>& TypeBuilder<T>::AddMethod(std::string_view name, Fn fn) {
    static_assert(std::is_base_of_v<C, T>);
    constexpr size_t kCount = sizeof...(A);
    MethodInfo m;
    m.name = std::string(name);
    m.args = {detail::ArgKindOf<A>()...};
    if constexpr (kCount > 0) m.arg = m.args.front();
    auto run = [fn](void* object, std::span<const CallArg> args) {
        // Checked before anything is indexed, since the expansion below reads args[0] up to
        // args[kCount - 1].
        if (args.size() != kCount) detail::ThrowArgumentCount(kCount, args.size());
        T* self = static_cast<T*>(object);
        [&]<size_t... I>(std::index_sequence<I...>) {
            if constexpr (std::is_same_v<R, Routine>) {
                static_assert(std::is_base_of_v<Component, T>, "only components run routines");
                // An operation that returns a Routine is handed to StartCoroutine on the same
                // component; results of other types are dropped.
                self->StartCoroutine((self->*fn)(detail::ConvertArg<A>(args[I])...));
            } else {
                (void)(self->*fn)(detail::ConvertArg<A>(args[I])...);
            }
        }
        (std::index_sequence_for<A...>{});
    };
    m.callWith = run;
    // The single argument is viewed as a list of one. An operation with two parameters therefore
    // throws here, as 1 is not 2, and can only be reached through callWith.
    m.call = [run](void* object, const CallArg& arg) {
        if constexpr (kCount == 0)
            run(object, {});
        else
            run(object, std::span<const CallArg>(&arg, 1));
    };
    Put(info_.methods, std::move(m));
    return *this;
}

// A replaced entry keeps its position, so a type that redefines a base field leaves the order of
// fields unchanged.
template <class T> template <class Info> void TypeBuilder<T>::Put(std::vector<Info>& list, Info item) {
    for (auto& existing : list)
        if (existing.name == item.name) {
            existing = std::move(item);
            return;
        }
    list.push_back(std::move(item));
}

} // namespace engine
