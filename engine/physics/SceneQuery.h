#pragma once

#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class PhysicsScene;
struct ColliderEntry;

// Ray casts, sphere sweeps and overlap tests against a physics scene, and the capsule sweeps the
// character controller moves by. Each scene has one; it keeps the buffers the queries work in, so
// that once they have grown a query does not touch the heap (beyond what it hands back).
class SceneQuery {
public:
    explicit SceneQuery(PhysicsScene& scene) : scene_(scene) {}
    SceneQuery(const SceneQuery&) = delete;
    SceneQuery& operator=(const SceneQuery&) = delete;

    // Nearest hit into `closest`, or every hit (nearest first) into `all`.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, bool hitTriggers,
                 RaycastHit* closest, std::vector<RaycastHit>* all);
    // Every hit (or only the nearest) of a sphere moved along a direction; colliders the sphere
    // starts in come first at distance 0.
    void SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                    bool hitTriggers, bool nearestOnly, std::vector<RaycastHit>& out);
    bool SphereCastNearest(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                           bool hitTriggers, RaycastHit& hit);
    void OverlapSphere(Vector3 center, float radius, int layerMask, bool hitTriggers,
                       std::vector<Collider*>& out);

    struct Sweep {
        bool hit = false;
        btScalar distance = 0;
        btVector3 normal{0, 0, 0};
    };
    // The first solid collider a character's capsule meets moving from `from` along `direction`.
    Sweep SweepCharacter(const ColliderEntry& self, const btVector3& from, const btVector3& direction,
                         btScalar length);
    // A position near `center` where the character's capsule overlaps no solid collider.
    btVector3 Depenetrate(const ColliderEntry& self, btVector3 center);

    // How far the character's capsule is pushed out of a collider it overlaps.
    struct Push {
        const btCollisionObject* other;
        btScalar depth;
        btVector3 normal;
    };

private:
    btScalar Reach(const btVector3& origin, btScalar radius, float maxDistance) const;
    // The Bullet objects whose bounds overlap the box.
    void Nearby(const btVector3& min, const btVector3& max);
    // Nearest first from `first` on, equal distances in the order found.
    void SortByDistance(std::vector<RaycastHit>& hits, size_t first);

    PhysicsScene& scene_;
    std::vector<Collider*> inside_;
    std::vector<const btCollisionObject*> nearby_;
    std::vector<RaycastHit> nearest_, merging_;
    std::vector<Push> pushes_;
};

} // namespace engine
