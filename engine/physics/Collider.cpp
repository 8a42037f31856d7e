/*
 * Puts a collider into its world's physics scene when it is enabled and takes it out when it is
 * disabled or destroyed, with scene_ telling whether there is one to leave.
 */
#include "engine/physics/Collider.h"

#include "engine/reflect/TypeBuilder.h"

#include <atomic>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// One count for every world: only the order of two colliders of the same world is ever compared.
std::atomic<uint64_t> gNextSerial{1};
} // namespace

// Relaxed order is enough: each increment still returns a different number, and no other data
// depends on it.
Collider::Collider() : serial_(gNextSerial.fetch_add(1, std::memory_order_relaxed)) {}

Collider::~Collider() {
    if (scene_) scene_->RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled())
            return rb;
    return nullptr;
}

void Collider::OnEnable() {
    PhysicsWorld::For(gameObject().world()).scene().AddCollider(*this);
}

void Collider::OnDisable() {
    if (scene_) scene_->RemoveCollider(*this);
}

// Folds the float's bits in, not its value, so 0.0 and -0.0 give different keys, and so does
// another order of calls.
uint64_t Collider::Mix(uint64_t h, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    h ^= bits;
    return h * 1099511628211ull;
}

void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger);
}

} // namespace engine
