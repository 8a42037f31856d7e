/*
 * Gives each object a handle on construction and retires it on destruction, so handles kept
 * elsewhere resolve to null afterwards.
 */
#include "engine/core/Object.h"

namespace engine {

SlotPool<ObjectRegistry::Slot>& ObjectRegistry::slots() {
    // Slot 0 stays empty so that a zeroed handle is none.
    static SlotPool<Slot> s(1);
    return s;
}

ObjectHandle ObjectRegistry::Add(Object* object) {
    auto& s = slots();
    auto index = static_cast<uint32_t>(s.Acquire());
    s[index].object = object;
    return {index, s[index].generation};
}

void ObjectRegistry::Remove(ObjectHandle handle) {
    auto& s = slots();
    // An empty, unknown or already retired handle changes nothing.
    if (handle.index == 0 || handle.index >= s.size() || s[handle.index].generation != handle.generation)
        return;
    Slot& slot = s[handle.index];
    slot.object = nullptr;
    // Outdates the handles already given out. Past 4294967295 the count wraps to 0 and is moved on
    // to 1, so no slot has generation 0.
    if (++slot.generation == 0) slot.generation = 1;
    s.Release(static_cast<int32_t>(handle.index));
}

size_t ObjectRegistry::liveCount() {
    // The 1 is the reserved slot: 10 slots with 3 free make 6 live objects.
    return slots().size() - 1 - slots().freeCount();
}

Object::Object() : handle_(ObjectRegistry::Add(this)) {}
Object::Object(Kind kind) : kind_(kind), handle_(ObjectRegistry::Add(this)) {}

Object::~Object() {
    ObjectRegistry::Remove(handle_);
}

} // namespace engine
