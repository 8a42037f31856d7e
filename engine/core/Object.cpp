#include "engine/core/Object.h"

namespace engine {

std::vector<ObjectRegistry::Slot>& ObjectRegistry::slots() {
    // Slot 0 stays empty so that a zeroed handle is none.
    static std::vector<Slot> s(1);
    return s;
}

std::vector<uint32_t>& ObjectRegistry::freeList() {
    static std::vector<uint32_t> f;
    return f;
}

ObjectHandle ObjectRegistry::Add(Object* object) {
    auto& s = slots();
    auto& f = freeList();
    uint32_t index;
    if (!f.empty()) {
        index = f.back();
        f.pop_back();
    } else {
        index = static_cast<uint32_t>(s.size());
        s.push_back({});
    }
    s[index].object = object;
    return {index, s[index].generation};
}

void ObjectRegistry::Remove(ObjectHandle handle) {
    auto& s = slots();
    if (handle.index == 0 || handle.index >= s.size() || s[handle.index].generation != handle.generation)
        return;
    Slot& slot = s[handle.index];
    slot.object = nullptr;
    if (++slot.generation == 0) slot.generation = 1;
    freeList().push_back(handle.index);
}

size_t ObjectRegistry::liveCount() {
    return slots().size() - 1 - freeList().size();
}

Object::Object() : handle_(ObjectRegistry::Add(this)) {}
Object::Object(Kind kind) : kind_(kind), handle_(ObjectRegistry::Add(this)) {}

Object::~Object() {
    ObjectRegistry::Remove(handle_);
}

} // namespace engine
