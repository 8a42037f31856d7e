/*
 * Tests a sphere against a box, sphere or capsule by treating the shape as a core thickened by a
 * radius. Both public tests carry the sphere's centre into the shape's own space, get the nearest
 * core point from Nearest and weigh the distance against the summed radii.
 */
#include "engine/physics/ShapeOverlap.h"

#include <algorithm>

namespace engine {

bool ShapeOverlap::Nearest(const btVector3& local, const btCollisionShape& shape, btVector3& nearest,
                           btScalar& coreRadius) {
    switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
        nearest.setValue(0, 0, 0);
        coreRadius = static_cast<const btSphereShape&>(shape).getRadius();
        return true;
    case BOX_SHAPE_PROXYTYPE: {
        // These extents already include the margin, so the core radius stays 0. A centre within
        // the box clamps to itself, which makes Separation return -radius at any depth.
        const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        nearest.setValue(std::clamp(local.x(), -h.x(), h.x()), std::clamp(local.y(), -h.y(), h.y()),
                         std::clamp(local.z(), -h.z(), h.z()));
        coreRadius = 0;
        return true;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        int axis = capsule.getUpAxis();
        nearest.setValue(0, 0, 0);
        // Bullet's half height covers the segment only; the round caps come from the radius.
        nearest[axis] = std::clamp(local[axis], -capsule.getHalfHeight(), capsule.getHalfHeight());
        coreRadius = capsule.getRadius();
        return true;
    }
    default:
        return false;
    }
}

bool ShapeOverlap::Sphere(const btVector3& center, btScalar radius, const btCollisionShape& shape,
                          const btTransform& pose) {
    const btVector3 local = pose.invXform(center);
    btVector3 nearest;
    btScalar core;
    if (!Nearest(local, shape, nearest, core)) return false;
    const btScalar r = core + radius;
    // At distance 1.5 with radii 0.5 and 1, 2.25 < 2.25 is false, so touching does not count.
    return (local - nearest).length2() < r * r;
}

btScalar ShapeOverlap::Separation(const btVector3& center, btScalar radius, const btCollisionShape& shape,
                                  const btTransform& pose) {
    const btVector3 local = pose.invXform(center);
    btVector3 nearest;
    btScalar core;
    if (!Nearest(local, shape, nearest, core)) return 0;
    return (local - nearest).length() - core - radius;
}

} // namespace engine
