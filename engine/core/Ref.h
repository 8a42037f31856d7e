/*
 * Holds an ObjectHandle rather than a pointer and resolves it through ObjectRegistry on use, so a
 * Ref does not own its target. Dereference, bool and the comparisons go through get(), while
 * handle() and reset() touch only the stored handle.
 */
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"

namespace engine {

[[noreturn]] void ThrowMissingReference(const char* typeName);

// A reference to a scene object or component that reads as none once its target is destroyed.
template <class T> class Ref {
public:
    using element_type = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : handle_(object ? static_cast<const Object*>(object)->handle() : ObjectHandle{}) {}
    Ref(T& object) : handle_(static_cast<const Object&>(object).handle()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return static_cast<T*>(ObjectRegistry::Resolve(handle_)); }
    T* operator->() const {
        // Resolved once, so the pointer checked is the pointer returned.
        T* p = get();
        if (!p) ThrowMissingReference(typeid(T).name());
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    // Compares resolved targets, not handles: two Refs whose different targets are both destroyed
    // are equal, and both equal nullptr.
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* other) const { return get() == other; }

    ObjectHandle handle() const { return handle_; }
    void reset() { handle_ = {}; }

private:
    ObjectHandle handle_;
};

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};

} // namespace engine
