#include "engine/physics/PhysicsScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletHeap.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/SceneQuery.h"
#include "engine/physics/ShapeRules.h"
#include "engine/reflect/TypeInfo.h"

// The scene's Bullet world, what is registered in it, the lookups queries and events use, and the
// step. Bringing Bullet up to date with the scene is in PhysicsSceneSync.cpp.
namespace engine {

namespace {

// Set before main, before any Bullet object exists.
const bool kOnTheEngineHeap = (btAlignedAllocSetCustom(BulletHeap::Allocate, BulletHeap::Free), true);

// Bodies fall asleep after two seconds below these speeds (m/s, rad/s).
constexpr btScalar kSleepLinear = 0.1f;
constexpr btScalar kSleepAngular = 0.1f;

// Pairs Bullet should look at: layers that collide, and only pairs that can make contacts or events.
struct LayerRoleFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // Parts of one body (its shape and the triggers it carries) never meet each other.
        if (o0->getUserIndex3() > 0 && o0->getUserIndex3() == o1->getUserIndex3()) return false;
        int r = (o0->getUserIndex2() | o1->getUserIndex2()) & kRoleMask;
        // Triggers report when a body is involved; solid pairs need something physics moves.
        if (r & kRoleTrigger) return (r & kRoleHasBody) != 0;
        return (r & kRoleDynamic) != 0;
    }
};

int Group(int layer) {
    return static_cast<int>(1u << layer);
}

} // namespace

PhysicsScene::PhysicsScene(World& world, const PhysicsSettings& settings)
    : world_(world), settings_(settings), dt_(world.time().fixedDeltaTime) {
    // Bullet's default pools (4096 manifolds and algorithms) take longer to clear than a level
    // takes to build; a full pool falls back to the heap, so smaller ones only cost a big scene
    // an allocation per pair beyond them.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 1024;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    filter_ = std::make_unique<LayerRoleFilter>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          config_.get());
    dynamics_->setGravity(ToBullet(settings_.gravity));
    // Objects that move get their bounds updated where they move; sleeping ones need none.
    dynamics_->setForceUpdateAllAabbs(false);
    emptyShape_ = std::make_unique<btEmptyShape>();
    contacts_ = std::make_unique<ContactTracker>(*this);
    query_ = std::make_unique<SceneQuery>(*this);
}

PhysicsScene::~PhysicsScene() {
    for (auto& b : bodies_) {
        if (b.inWorld) dynamics_->removeRigidBody(b.rb.get());
        if (b.body) {
            b.body->scene_ = nullptr;
            b.body->slot_ = -1;
        }
    }
    for (auto& e : colliders_) {
        if (e.inWorld) dynamics_->removeCollisionObject(e.object.get());
        if (e.collider) {
            e.collider->scene_ = nullptr;
            e.collider->slot_ = -1;
        }
    }
    contacts_.reset();
    dynamics_.reset();
}

void PhysicsScene::SetGravity(Vector3 gravity) {
    if (std::string problem = PhysicsSettings::GravityProblem(gravity); !problem.empty()) {
        Log::Error("Physics.SetGravity: " + problem + "; ignored");
        return;
    }
    settings_.gravity = gravity;
    dynamics_->setGravity(ToBullet(gravity));
    // Bullet tells only the bodies that are awake; sleeping ones fall the new way when they wake.
    for (auto& b : bodies_)
        if (b.body && b.useGravity && !b.isKinematic) b.rb->setGravity(ToBullet(gravity));
}

void PhysicsScene::SetLayersCollide(int a, int b, bool collide) {
    if (settings_.LayersCollide(a, b) == collide) return;
    settings_.SetLayersCollide(a, b, collide);
    // Every object goes back into the broadphase with its new mask, which refreshes its pairs.
    for (auto& e : colliders_) e.layer = -1;
    for (auto& body : bodies_) body.settingsKnown = false;
    structureDirty_ = true;
}

void PhysicsScene::AddCollider(Collider& collider) {
    if (collider.scene_) return;
    int32_t slot = colliders_.Acquire();
    ColliderEntry& e = colliders_[static_cast<size_t>(slot)];
    e.collider = &collider;
    e.serial = collider.serial_;
    collider.transform().MarkPhysics();
    e.character = dynamic_cast<CharacterController*>(&collider);
    collider.scene_ = this;
    collider.slot_ = slot;
    ++epoch_;
    structureDirty_ = true;
}

void PhysicsScene::RemoveCollider(Collider& collider) {
    if (collider.scene_ != this || collider.slot_ < 0) return;
    int32_t slot = collider.slot_;
    ColliderEntry& e = colliders_[static_cast<size_t>(slot)];
    if (e.owner) DetachSolid(slot);
    if (e.inWorld) RemoveObject(*e.object);
    collider.scene_ = nullptr;
    collider.slot_ = -1;
    // A new generation: contact pairs of the old one are dropped without an exit.
    uint32_t generation = e.generation + 1;
    e = ColliderEntry{};
    e.generation = generation;
    colliders_.Release(slot);
    ++epoch_;
    structureDirty_ = true;
}

void PhysicsScene::AddBody(Rigidbody& body) {
    if (body.scene_) return;
    int32_t slot = bodies_.Acquire();
    BodyEntry& b = bodies_[static_cast<size_t>(slot)];
    b.body = &body;
    body.transform().MarkPhysics();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, emptyShape_.get(), btVector3(0.1f, 0.1f, 0.1f));
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserPointer(&body);
    b.rb->setUserIndex(static_cast<int>(ObjectKind::Body));
    b.rb->setUserIndex3(slot + 1);
    b.rb->setSleepingThresholds(kSleepLinear, kSleepAngular);
    b.rb->setWorldTransform(ToBullet(body.transform().position(), body.transform().rotation()));
    body.scene_ = this;
    body.slot_ = slot;
    ApplySettings(b);
    ++epoch_;
    structureDirty_ = true;
}

void PhysicsScene::RemoveBody(Rigidbody& body) {
    if (body.scene_ != this || body.slot_ < 0) return;
    int32_t slot = body.slot_;
    BodyEntry& b = bodies_[static_cast<size_t>(slot)];
    if (b.inWorld) dynamics_->removeRigidBody(b.rb.get());
    // Its colliders leave the world with it; the next sync finds them a new place.
    for (int32_t s : b.solids) colliders_[static_cast<size_t>(s)].owner = nullptr;
    body.scene_ = nullptr;
    body.slot_ = -1;
    b = BodyEntry{};
    bodies_.Release(slot);
    ++epoch_;
    structureDirty_ = true;
}

ColliderEntry* PhysicsScene::Entry(const Collider& collider) {
    if (collider.scene_ != this || collider.slot_ < 0) return nullptr;
    return &colliders_[static_cast<size_t>(collider.slot_)];
}

BodyEntry* PhysicsScene::Entry(const Rigidbody& body) {
    if (body.scene_ != this || body.slot_ < 0) return nullptr;
    return &bodies_[static_cast<size_t>(body.slot_)];
}

BodyEntry* PhysicsScene::Prepare(const Rigidbody& body) {
    BodyEntry* b = Entry(body);
    if (b) ApplySettings(*b);
    return b;
}

Collider* PhysicsScene::ColliderOf(const btCollisionObject* object, int child) const {
    if (!object) return nullptr;
    if (int32_t slot = SlotOf(object); slot >= 0) return colliders_[static_cast<size_t>(slot)].collider;
    if (object->getUserIndex() == static_cast<int>(ObjectKind::Collider))
        return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != static_cast<int>(ObjectKind::Body)) return nullptr;
    auto* rb = static_cast<Rigidbody*>(object->getUserPointer());
    if (rb->scene_ != this) return nullptr;
    const BodyEntry& b = bodies_[static_cast<size_t>(rb->slot_)];
    if (b.solids.empty()) return nullptr;
    if (!object->getCollisionShape()->isCompound())
        return colliders_[static_cast<size_t>(b.solids[0])].collider;
    if (child < 0 || child >= static_cast<int>(b.solids.size())) return nullptr;
    return colliders_[static_cast<size_t>(b.solids[static_cast<size_t>(child)])].collider;
}

bool PhysicsScene::Accepts(const Collider& collider, int layerMask, bool hitTriggers) const {
    if (collider.scene_ != this) return false;
    const ColliderEntry& e = colliders_[static_cast<size_t>(collider.slot_)];
    if (e.trigger && !hitTriggers) return false;
    return (static_cast<uint32_t>(layerMask) >> collider.gameObject().layer()) & 1u;
}

bool PhysicsScene::MayHit(const btCollisionObject* object, int layerMask, bool hitTriggers) const {
    if (object->getUserIndex() == static_cast<int>(ObjectKind::Collider))
        return Accepts(*static_cast<const Collider*>(object->getUserPointer()), layerMask, hitTriggers);
    return object->getUserIndex() == static_cast<int>(ObjectKind::Body);
}

bool PhysicsScene::HitTriggers(int interaction) const {
    return interaction == 0 ? settings_.queriesHitTriggers : interaction == 2;
}

void PhysicsScene::AddObject(btCollisionObject& object, int layer) {
    int group = Group(layer), mask = static_cast<int>(settings_.collisionMasks[static_cast<size_t>(layer)]);
    if (btRigidBody* rb = btRigidBody::upcast(&object))
        dynamics_->addRigidBody(rb, group, mask);
    else
        dynamics_->addCollisionObject(&object, group, mask);
}

void PhysicsScene::RemoveObject(btCollisionObject& object) {
    if (btRigidBody* rb = btRigidBody::upcast(&object))
        dynamics_->removeRigidBody(rb);
    else
        dynamics_->removeCollisionObject(&object);
}

void PhysicsScene::Report(std::string& last, const Component& c, const std::string& problem) {
    if (problem == last) return;
    last = problem;
    Log::Error(c.type().name + " on '" + c.name() + "': " + problem);
}

void PhysicsScene::Step(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    dt_ = dt;
    Sync(true);
    dynamics_->stepSimulation(dt, 0, dt);
    ++stepCount_;
    WriteBack();
    // Poses written back are synced already.
    syncedChanges_ = Transform::physicsChangeCount();
    contacts_->Update();
}

int PhysicsScene::awakeBodyCount() const {
    int n = 0;
    for (const auto& b : bodies_)
        if (b.body && b.inWorld && !b.isKinematic && b.rb->isActive()) ++n;
    return n;
}

} // namespace engine
