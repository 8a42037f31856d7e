#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// One hit of a ray cast or a sphere sweep. A sweep that starts inside a collider reports it with
// distance 0, point (0, 0, 0) and the normal against the direction of the sweep; every other hit
// of a sweep is at a distance above 0, even one it starts touching and heads into.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
    GameObject* gameObject() const;
    // The body's transform when the collider moves with one, else the collider's.
    Transform* transform() const;
};

} // namespace engine
