#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/SlotPool.h"

namespace engine {

// A slot index with a generation: a handle to a destroyed object never resolves again,
// even after a new object takes its slot.
struct ObjectHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectHandle&) const = default;
    constexpr bool empty() const { return index == 0; }
};

class Object;

class ObjectRegistry {
public:
    static ObjectHandle Add(Object* object);
    static void Remove(ObjectHandle handle);
    static Object* Resolve(ObjectHandle handle) {
        auto& s = slots();
        if (handle.index == 0 || handle.index >= s.size()) return nullptr;
        const Slot& slot = s[handle.index];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }
    static size_t liveCount();

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static SlotPool<Slot>& slots();
};

// Base of everything that lives in a scene: game objects and their components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectHandle handle() const { return handle_; }
    // True once Destroy() was called; the object goes away at the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }

protected:
    friend class World;
    // What the object is, so the frame loop tells them apart without a dynamic cast.
    enum class Kind : uint8_t { Other, GameObject, Component, Transform };
    explicit Object(Kind kind);
    bool destroyRequested_ = false;
    Kind kind_ = Kind::Other;

private:
    ObjectHandle handle_;
};

// Thrown when game code dereferences a reference to an object that is gone; the frame loop
// catches it, logs it and carries on with the next callback.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine
