#pragma once

#include <limits>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Whether a query sees trigger colliders: as the settings say (queriesHitTriggers), never, always.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// Queries and settings of the current world's physics. Queries see colliders where scripts put
// them this frame: colliders added, removed or moved since the last step are taken into account. A zero or
// non-finite direction, a negative radius or distance give no hits.
class Physics {
public:
    static constexpr int kAllLayers = -1;
    static constexpr int kIgnoreRaycastLayer = 1 << 2;
    static constexpr int kDefaultRaycastLayers = ~kIgnoreRaycastLayer;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static Vector3 gravity();
    static void SetGravity(Vector3 gravity);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // The nearest hit along the ray.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit>
    RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
               int layerMask = kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The nearest collider a moving sphere touches; one it starts inside counts at distance 0.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hitInfo,
                           float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider a moving sphere touches, nearest first; those it starts inside come first at
    // distance 0.
    static std::vector<RaycastHit>
    SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance = kInfinity,
                  int layerMask = kDefaultRaycastLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // As SphereCastAll, into `results` (cleared first) to reuse its memory; returns the count.
    static int SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction,
                                  std::vector<RaycastHit>& results, float maxDistance = kInfinity,
                                  int layerMask = kDefaultRaycastLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Every collider that overlaps the sphere.
    static std::vector<Collider*>
    OverlapSphere(Vector3 position, float radius, int layerMask = kAllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Brings colliders to where scripts moved their transforms since the last step.
    static void SyncTransforms();
};

} // namespace engine
