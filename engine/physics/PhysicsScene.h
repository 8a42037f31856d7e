#pragma once

#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Object.h"
#include "engine/core/SlotPool.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class World;
class CharacterController;
class ContactTracker;
class SceneQuery;

// What a Bullet object stands for: its user pointer is the Collider or the Rigidbody.
enum class ObjectKind : int { Collider = 1, Body = 2 };

// Pair-filter roles, kept in the low bits of each Bullet object's second user index; above them,
// the collider slot + 1 of an object made of one collider (0 for a compound). The third user
// index holds the body slot + 1 of what a body carries, 0 for the rest.
enum RoleBits : int { kRoleTrigger = 1, kRoleHasBody = 2, kRoleDynamic = 4, kRoleMask = 7 };
constexpr int kSlotShift = 3;
inline int Tag(int role, int32_t colliderSlot) {
    return role | ((colliderSlot + 1) << kSlotShift);
}
inline int32_t SlotOf(const btCollisionObject* o) {
    return (o->getUserIndex2() >> kSlotShift) - 1;
}

// A registered collider and the Bullet state made for it.
struct ColliderEntry {
    Collider* collider = nullptr;
    CharacterController* character = nullptr;
    uint32_t generation = 0;
    uint64_t serial = 0; // the collider's, which orders its events
    // Where it is: a solid part of a body's shape, or its own object (static, trigger, character).
    Rigidbody* owner = nullptr;
    Rigidbody* foundOwner = nullptr;
    Rigidbody* placedOwner = nullptr; // the body an own object was added for
    btTransform localPose = btTransform::getIdentity();
    bool inWorld = false;
    bool trigger = false;
    int layer = -1;
    int role = -1;
    // What was synced, to notice changes.
    uint32_t syncedVersion = 0;
    uint32_t ownerEpoch = ~0u;
    uint64_t authoredKey = 0;
    bool synced = false;
    bool valid = false;
    ColliderShape geometry;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    std::string problem;
};

// A registered rigid body and its Bullet body.
struct BodyEntry {
    Rigidbody* body = nullptr;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<int32_t> solids; // collider slots, in the order of the compound's children
    bool shapeDirty = true;
    bool inWorld = false;
    bool synced = false;
    uint32_t syncedVersion = 0;
    // The settings as applied to Bullet.
    float mass = 0;
    float drag = -1;
    float angularDrag = -1;
    float dampingStep = 0;
    bool useGravity = true;
    bool isKinematic = false;
    bool settingsKnown = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
    int layer = -1;
    // MovePosition / MoveRotation, applied in the next step.
    bool movePosition = false;
    bool moveRotation = false;
    bool movedThisStep = false;
    btVector3 targetPosition{0, 0, 0};
    btQuaternion targetRotation = btQuaternion::getIdentity();
    btVector3 stepStartVelocity{0, 0, 0};
    btTransform lastGoodPose = btTransform::getIdentity();
    // The transform's pose when the body last took it or gave it back.
    Vector3 syncedPosition;
    Quaternion syncedRotation;
    std::string problem;
};

// The Bullet side of a world's physics: the dynamics world, the registered colliders and bodies,
// and the sync between them and the scene's transforms.
class PhysicsScene {
public:
    PhysicsScene(World& world, const PhysicsSettings& settings);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    World& world() { return world_; }
    const PhysicsSettings& settings() const { return settings_; }
    void SetGravity(Vector3 gravity);
    void SetQueriesHitTriggers(bool hit) { settings_.queriesHitTriggers = hit; }
    void SetLayersCollide(int a, int b, bool collide);

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    ColliderEntry* Entry(const Collider& collider);
    BodyEntry* Entry(const Rigidbody& body);
    // The body's entry with its fields applied, for operations that must see them (a body made
    // kinematic a moment ago takes no force).
    BodyEntry* Prepare(const Rigidbody& body);
    float stepSeconds() const { return dt_; }

    // One fixed step: sync, one Bullet step, poses back, events.
    void Step(float dt);
    // Brings Bullet up to date with the scene without stepping.
    void SyncTransforms() { Sync(false); }
    // Before a query: a full sync when colliders or bodies came or went, else brings only the
    // colliders and bodies whose transforms moved since, and nothing when no transform that
    // carries physics (or holds some below it) changed.
    void EnsureSynced();

    // The collider behind a Bullet object (and the compound child index, -1 when there is none).
    Collider* ColliderOf(const btCollisionObject* object, int child) const;
    // The layer and trigger tests every query applies.
    bool Accepts(const Collider& collider, int layerMask, bool hitTriggers) const;
    // The same test for a whole Bullet object, where it can be told before its parts are known.
    bool MayHit(const btCollisionObject* object, int layerMask, bool hitTriggers) const;
    bool HitTriggers(int interaction) const;

    // Ray casts, sweeps and overlap tests, in buffers kept from query to query.
    SceneQuery& query() { return *query_; }

    btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }
    int awakeBodyCount() const;
    int64_t stepCount() const { return stepCount_; }

private:
    void AddObject(btCollisionObject& object, int layer);
    void RemoveObject(btCollisionObject& object);
    void Report(std::string& last, const Component& c, const std::string& problem);

    // In PhysicsSceneSync.cpp.
    void Sync(bool forStep);
    void SyncMoved();
    void SyncCollider(int32_t slot);
    // Rebuilds the collider's geometry when its fields or scale changed; true when it is new.
    bool Reshape(ColliderEntry& e, bool moved);
    void PlaceSolid(int32_t slot, bool moved, bool reshaped);
    void PlaceOwn(int32_t slot, bool changed);
    void SyncBody(int32_t slot, bool forStep);
    void ApplySettings(BodyEntry& b);
    void RebuildShape(BodyEntry& b);
    void UpdateMass(BodyEntry& b);
    void TagBody(BodyEntry& b);
    void DetachSolid(int32_t slot);
    void MakeShape(ColliderEntry& e);
    void WakeAround(const btVector3& min, const btVector3& max);
    void WriteBack();
    Rigidbody* FindOwner(const Collider& c) const;

    World& world_;
    PhysicsSettings settings_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<btEmptyShape> emptyShape_;
    std::unique_ptr<ContactTracker> contacts_;
    std::unique_ptr<SceneQuery> query_;

    SlotPool<ColliderEntry> colliders_;
    SlotPool<BodyEntry> bodies_;
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes_;
    uint32_t epoch_ = 0;
    bool structureDirty_ = false;
    uint32_t syncedChanges_ = 0;
    float dt_ = 0.02f;
    int64_t stepCount_ = 0;

    friend class ContactTracker;
};

} // namespace engine
