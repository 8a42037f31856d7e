/*
 * Static front for the physics of the current world. Each call looks up the scene afresh and keeps
 * nothing, so a change of the current world counts from the next call. Settings are read directly
 * but changed through the scene's own setters, which can pass the change on to Bullet. Queries
 * first reduce the trigger choice to a bool and then leave the search to the scene's query object.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SceneQuery.h"

namespace engine {

namespace {

PhysicsScene& CurrentScene() {
    return PhysicsWorld::For(World::Current()).scene();
}

// Relies on the enum's numbers: HitTriggers reads 0 as the scene's setting, 2 as yes and anything
// else as no, so the values must not be reordered.
bool Triggers(PhysicsScene& s, QueryTriggerInteraction q) {
    return s.HitTriggers(static_cast<int>(q));
}

} // namespace

Vector3 Physics::gravity() {
    return CurrentScene().settings().gravity;
}

// A gravity that is not finite is logged and ignored, and the old one stays.
void Physics::SetGravity(Vector3 gravity) {
    CurrentScene().SetGravity(gravity);
}

bool Physics::queriesHitTriggers() {
    return CurrentScene().settings().queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool hit) {
    CurrentScene().SetQueriesHitTriggers(hit);
}

// The settings store which layers collide, hence the negation here and in the getter. A real
// change marks the whole scene for refreshing; setting the same value again costs nothing.
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    CurrentScene().SetLayersCollide(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return !CurrentScene().settings().LayersCollide(layer1, layer2);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // Filled by the other overload and dropped; only the yes or no is returned.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    PhysicsScene& s = CurrentScene();
    // The last two arguments choose the result: a single hit here, a list in RaycastAll, with null
    // for the one not wanted.
    return s.query().Raycast(origin, direction, maxDistance, layerMask, Triggers(s, triggers), &hitInfo,
                             nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    PhysicsScene& s = CurrentScene();
    std::vector<RaycastHit> hits;
    s.query().Raycast(origin, direction, maxDistance, layerMask, Triggers(s, triggers), nullptr, &hits);
    return hits;
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hitInfo,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsScene& s = CurrentScene();
    return s.query().SphereCastNearest(origin, radius, direction, maxDistance, layerMask,
                                       Triggers(s, triggers), hitInfo);
}

std::vector<RaycastHit> Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                               float maxDistance, int layerMask,
                                               QueryTriggerInteraction triggers) {
    // A new vector for each call; frequent callers can keep their own and use SphereCastNonAlloc.
    std::vector<RaycastHit> hits;
    SphereCastNonAlloc(origin, radius, direction, hits, maxDistance, layerMask, triggers);
    return hits;
}

int Physics::SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction,
                                std::vector<RaycastHit>& results, float maxDistance, int layerMask,
                                QueryTriggerInteraction triggers) {
    PhysicsScene& s = CurrentScene();
    s.query().SphereCast(origin, radius, direction, maxDistance, layerMask, Triggers(s, triggers), false,
                         results);
    return static_cast<int>(results.size());
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsScene& s = CurrentScene();
    std::vector<Collider*> out;
    s.query().OverlapSphere(position, radius, layerMask, Triggers(s, triggers), out);
    return out;
}

// A step syncs by itself, so this serves code that needs moved colliders in place between steps.
void Physics::SyncTransforms() {
    CurrentScene().SyncTransforms();
}

} // namespace engine
