#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// One point where two colliders touch, seen from the receiving side: the normal points from the
// other collider towards this one.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0; // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter/Stay/Exit receive: the other side and, except on exit, the contacts.
// Valid during the call only; keep a Ref to anything needed later.
struct Collision {
    Collider* collider = nullptr;     // the other collider
    Rigidbody* rigidbody = nullptr;   // its body, or null for a static collider
    GameObject* gameObject = nullptr; // the other collider's object
    Transform* transform = nullptr;   // the other body's transform, or the collider's
    // The other side's velocity relative to this one, just before the step.
    Vector3 relativeVelocity;
    // The total impulse that separated the two in the step, pushing this side.
    Vector3 impulse;
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    // Throws std::out_of_range for an index outside [0, contactCount()).
    const ContactPoint& GetContact(int index) const;
};

} // namespace engine
