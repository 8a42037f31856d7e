/*
 * Derives the body, object and transform of a hit from its collider; without a collider all three
 * are null.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

// This is the collider's own object: for a collider on a child of a body it differs from the
// object whose transform transform() returns.
GameObject* RaycastHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    if (!collider) return nullptr;
    Rigidbody* rb = collider->attachedRigidbody();
    return rb ? &rb->transform() : &collider->transform();
}

} // namespace engine
