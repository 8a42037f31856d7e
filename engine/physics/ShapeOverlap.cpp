/*
 * Decides whether a sphere and a primitive shape share volume by moving the sphere's centre into
 * the shape's local space, taking the nearest point there and comparing squared distances, which
 * needs no square root.
 */
#include "engine/physics/ShapeOverlap.h"

#include <algorithm>

namespace engine {

bool ShapeOverlap::Sphere(const btVector3& center, btScalar radius, const btCollisionShape& shape,
                          const btTransform& pose) {
    // The inverse assumes a pose of rotation and translation only, without scale.
    const btVector3 local = pose.invXform(center);
    switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
        btScalar r = static_cast<const btSphereShape&>(shape).getRadius() + radius;
        return local.length2() < r * r;
    }
    case BOX_SHAPE_PROXYTYPE: {
        const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        btVector3 nearest(std::clamp(local.x(), -h.x(), h.x()), std::clamp(local.y(), -h.y(), h.y()),
                          std::clamp(local.z(), -h.z(), h.z()));
        // A centre inside the box clamps to itself, so the distance is 0.
        return (local - nearest).length2() < radius * radius;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        int axis = capsule.getUpAxis();
        btVector3 nearest(0, 0, 0);
        nearest[axis] = std::clamp(local[axis], -capsule.getHalfHeight(), capsule.getHalfHeight());
        btScalar r = capsule.getRadius() + radius;
        // With radii 0.5 and 0.25, 0.7 off the segment overlaps: 0.49 < 0.5625.
        return (local - nearest).length2() < r * r;
    }
    default:
        return false;
    }
}

} // namespace engine
