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
    // How far apart the surfaces of the sphere and the shape are: 0 when they touch, below 0 when
    // they overlap. 0 for a shape that is none of the three.
    static btScalar Separation(const btVector3& center, btScalar radius, const btCollisionShape& shape,
                               const btTransform& pose);

private:
    // The shape as a core (a point, a segment or a box) grown by a radius: the core's point
    // nearest to `local`, in the shape's own space. False for a shape that is none of the three.
    static bool Nearest(const btVector3& local, const btCollisionShape& shape, btVector3& nearest,
                        btScalar& coreRadius);
};

} // namespace engine
