#pragma once

#include <btBulletCollisionCommon.h>

namespace engine {

// Exact sphere tests against the primitive shapes colliders are made of (box, sphere, capsule),
// so that queries agree with the shapes to the last millimetre, margins included.
class ShapeOverlap {
public:
    // True when the sphere and the shape placed at `pose` share volume (touching is not enough).
    static bool Sphere(const btVector3& center, btScalar radius, const btCollisionShape& shape,
                       const btTransform& pose);
};

} // namespace engine
