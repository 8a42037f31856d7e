#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/ShapeRules.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

namespace {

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

struct WakeCallback : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (btRigidBody* rb = btRigidBody::upcast(o); rb && !rb->isStaticOrKinematicObject())
            rb->activate(true);
        return true;
    }
};

// Damping per second that matches a drag of `drag` per step of `dt`: v *= 1 / (1 + drag dt).
btScalar Damping(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    return std::clamp<btScalar>(1 - std::pow(1 / (1 + drag * dt), 1 / dt), 0, 1);
}

bool Finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

bool Finite(const btTransform& t) {
    const btMatrix3x3& m = t.getBasis();
    return Finite(t.getOrigin()) && Finite(m[0]) && Finite(m[1]) && Finite(m[2]);
}

int Group(int layer) {
    return static_cast<int>(1u << layer);
}

// A collider's own pose in the world: the object's pose with the scaled centre offset. Characters
// stay upright whatever the object's rotation.
btTransform ColliderPose(const Transform& t, const ColliderShape& g, bool upright) {
    Quaternion r = t.rotation();
    Vector3 p = t.position() + r * g.center;
    return ToBullet(p, upright ? Quaternion::identity() : r);
}

float FloatOr(float v, float fallback, bool& bad) {
    if (std::isfinite(v) && v >= 0) return v;
    bad = true;
    return fallback;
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
    if (!gravity.IsFinite()) {
        Log::Error("Physics.SetGravity: " + ShapeRules::Format(gravity) + " is not finite; ignored");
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
    int32_t slot;
    if (!freeColliders_.empty()) {
        slot = freeColliders_.back();
        freeColliders_.pop_back();
    } else {
        slot = static_cast<int32_t>(colliders_.size());
        colliders_.emplace_back();
    }
    ColliderEntry& e = colliders_[static_cast<size_t>(slot)];
    e.collider = &collider;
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
    freeColliders_.push_back(slot);
    ++epoch_;
    structureDirty_ = true;
}

void PhysicsScene::AddBody(Rigidbody& body) {
    if (body.scene_) return;
    int32_t slot;
    if (!freeBodies_.empty()) {
        slot = freeBodies_.back();
        freeBodies_.pop_back();
    } else {
        slot = static_cast<int32_t>(bodies_.size());
        bodies_.emplace_back();
    }
    BodyEntry& b = bodies_[static_cast<size_t>(slot)];
    b.body = &body;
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
    freeBodies_.push_back(slot);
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

Rigidbody* PhysicsScene::FindOwner(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->scene_ == this) return rb;
    return nullptr;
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

void PhysicsScene::Sync(bool forStep) {
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i].collider) SyncCollider(static_cast<int32_t>(i));
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i].body) SyncBody(static_cast<int32_t>(i), forStep);
    retiredShapes_.clear();
    structureDirty_ = false;
}

void PhysicsScene::SyncCollider(int32_t slot) {
    ColliderEntry& e = colliders_[static_cast<size_t>(slot)];
    Collider& c = *e.collider;
    const Transform& t = c.transform();
    const uint32_t version = t.version();
    const bool moved = !e.synced || version != e.syncedVersion;
    if (moved || e.ownerEpoch != epoch_) {
        e.foundOwner = e.character ? nullptr : FindOwner(c);
        e.ownerEpoch = epoch_;
    }

    // Shape: from the authored fields and the object's scale.
    bool reshaped = false;
    const uint64_t key = c.AuthoredKey();
    if (moved || key != e.authoredKey) {
        ColliderShape g;
        std::string problem;
        bool ok = c.BuildShape(t.lossyScale(), g, problem);
        if (ok)
            e.problem.clear();
        else
            Report(e.problem, c, problem + "; the collider is left out of the physics world");
        if (ok != e.valid || (ok && !(g == e.geometry))) {
            reshaped = true;
            e.valid = ok;
            if (ok) e.geometry = g;
        }
        e.authoredKey = key;
    }

    // Placement: a solid part of a body, its own object, or nowhere when its size is unusable.
    const bool trigger = !e.character && c.isTrigger;
    const int layer = c.gameObject().layer();
    enum class Place { None, Solid, Own };
    Place want = !e.valid                                     ? Place::None
                 : (!e.character && !trigger && e.foundOwner) ? Place::Solid
                                                              : Place::Own;
    int role = 0;
    if (want == Place::Own)
        role = (trigger ? kRoleTrigger : 0) | ((e.character || e.foundOwner) ? kRoleHasBody : 0);

    if (e.owner && (want != Place::Solid || e.owner != e.foundOwner)) DetachSolid(slot);
    if (e.inWorld &&
        (want != Place::Own || role != e.role || layer != e.layer || e.placedOwner != e.foundOwner)) {
        RemoveObject(*e.object);
        e.inWorld = false;
    }
    if (reshaped && e.valid) MakeShape(e);
    e.trigger = trigger;
    e.layer = layer;
    e.role = role;
    e.syncedVersion = version;
    e.synced = true;

    if (want == Place::Solid) {
        BodyEntry& b = bodies_[static_cast<size_t>(e.foundOwner->slot_)];
        if (!e.owner) {
            e.owner = e.foundOwner;
            b.solids.push_back(slot);
            b.shapeDirty = true;
        } else if (reshaped) {
            b.shapeDirty = true;
        } else if (moved && &c.gameObject() != &e.owner->gameObject()) {
            // A part moved against its body: only a real change of its place rebuilds the shape.
            const Transform& bt = e.owner->transform();
            btTransform local =
                ToBullet(bt.position(), bt.rotation()).inverseTimes(ColliderPose(t, e.geometry, false));
            const btTransform& old = e.localPose;
            if ((local.getOrigin() - old.getOrigin()).length2() > 1e-10f ||
                std::fabs(std::fabs(local.getRotation().dot(old.getRotation())) - 1) > 1e-7f)
                b.shapeDirty = true;
        }
        return;
    }
    if (want != Place::Own) return;

    if (!e.object) {
        e.object = std::make_unique<btCollisionObject>();
        e.object->setUserPointer(&c);
        e.object->setUserIndex(static_cast<int>(ObjectKind::Collider));
    }
    btCollisionObject& o = *e.object;
    if (o.getCollisionShape() != e.shape.get()) o.setCollisionShape(e.shape.get());
    const bool followsBody = (role & kRoleHasBody) != 0;
    btTransform pose = ColliderPose(t, e.geometry, e.character != nullptr);
    const bool finite = Finite(pose);
    if (!finite) Report(e.problem, c, "its transform's pose is not finite; the collider stays where it was");
    if (!e.inWorld) {
        if (!finite) return; // it comes in once it has a place
        int flags = o.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        flags |= followsBody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        o.setUserIndex2(Tag(role, slot));
        o.setUserIndex3(e.foundOwner ? e.foundOwner->slot_ + 1 : 0);
        e.placedOwner = e.foundOwner;
        o.forceActivationState(followsBody ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        o.setWorldTransform(pose);
        AddObject(o, layer);
        e.inWorld = true;
        if (!followsBody) WakeAround(o.getBroadphaseHandle()->m_aabbMin, o.getBroadphaseHandle()->m_aabbMax);
    } else if ((moved || reshaped) && finite) {
        btVector3 oldMin = o.getBroadphaseHandle()->m_aabbMin, oldMax = o.getBroadphaseHandle()->m_aabbMax;
        o.setWorldTransform(pose);
        dynamics_->updateSingleAabb(&o);
        if (!followsBody) {
            // Bodies resting on or inside a moved static collider must notice it.
            btVector3 newMin = o.getBroadphaseHandle()->m_aabbMin,
                      newMax = o.getBroadphaseHandle()->m_aabbMax;
            oldMin.setMin(newMin);
            oldMax.setMax(newMax);
            WakeAround(oldMin, oldMax);
        }
    }
    // A trigger carried by a body sleeps with it, so that a resting body stops reporting.
    if (trigger && e.foundOwner) {
        const BodyEntry& b = bodies_[static_cast<size_t>(e.foundOwner->slot_)];
        bool awake = !b.inWorld || b.isKinematic || b.rb->isActive();
        int state = o.getActivationState();
        if (awake && state == ISLAND_SLEEPING)
            o.forceActivationState(ACTIVE_TAG);
        else if (!awake && state != ISLAND_SLEEPING)
            o.forceActivationState(ISLAND_SLEEPING);
    }
}

void PhysicsScene::MakeShape(ColliderEntry& e) {
    const ColliderShape& g = e.geometry;
    btCollisionShape* s = e.shape.get();
    if (s && g.kind == ColliderShape::Kind::Sphere && s->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        // Growing spheres (a bomb on a scale tween) keep their shape and their contacts.
        static_cast<btSphereShape*>(s)->setUnscaledRadius(g.radius);
    } else {
        std::unique_ptr<btCollisionShape> next;
        switch (g.kind) {
        case ColliderShape::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBullet(g.halfExtents));
            // Bullet's margin sits inside the box; thin boxes need a thinner one.
            float thinnest = std::min({g.halfExtents.x, g.halfExtents.y, g.halfExtents.z});
            box->setMargin(std::min(0.04f, thinnest * 0.2f));
            next = std::move(box);
            break;
        }
        case ColliderShape::Kind::Sphere:
            next = std::make_unique<btSphereShape>(g.radius);
            break;
        case ColliderShape::Kind::Capsule:
            if (g.axis == 0)
                next = std::make_unique<btCapsuleShapeX>(g.radius, 2 * g.halfHeight);
            else if (g.axis == 2)
                next = std::make_unique<btCapsuleShapeZ>(g.radius, 2 * g.halfHeight);
            else
                next = std::make_unique<btCapsuleShape>(g.radius, 2 * g.halfHeight);
            break;
        }
        next->setUserPointer(e.collider);
        if (e.shape) retiredShapes_.push_back(std::move(e.shape));
        e.shape = std::move(next);
    }
    if (e.owner) bodies_[static_cast<size_t>(e.owner->slot_)].shapeDirty = true;
    if (e.object && e.object->getCollisionShape() != e.shape.get()) {
        e.object->setCollisionShape(e.shape.get());
        if (e.inWorld)
            broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(e.object->getBroadphaseHandle(),
                                                                        dispatcher_.get());
    }
}

void PhysicsScene::DetachSolid(int32_t slot) {
    ColliderEntry& e = colliders_[static_cast<size_t>(slot)];
    BodyEntry& b = bodies_[static_cast<size_t>(e.owner->slot_)];
    b.solids.erase(std::remove(b.solids.begin(), b.solids.end(), slot), b.solids.end());
    e.owner = nullptr;
    // At once, so that the body never refers to a shape about to go or to a wrong child.
    RebuildShape(b);
}

void PhysicsScene::RebuildShape(BodyEntry& b) {
    b.shapeDirty = false;
    btRigidBody& rb = *b.rb;
    const Transform& bt = b.body->transform();
    const btTransform bodyPose = ToBullet(bt.position(), bt.rotation());
    auto localPose = [&](ColliderEntry& c) {
        if (&c.collider->gameObject() == &b.body->gameObject())
            c.localPose = btTransform(btQuaternion::getIdentity(), ToBullet(c.geometry.center));
        else
            c.localPose = bodyPose.inverseTimes(ColliderPose(c.collider->transform(), c.geometry, false));
        return c.localPose;
    };

    btCollisionShape* shape = emptyShape_.get();
    if (b.solids.size() == 1 &&
        &colliders_[static_cast<size_t>(b.solids[0])].collider->gameObject() == &b.body->gameObject() &&
        colliders_[static_cast<size_t>(b.solids[0])].geometry.center == Vector3::zero()) {
        ColliderEntry& c = colliders_[static_cast<size_t>(b.solids[0])];
        localPose(c);
        shape = c.shape.get();
        if (b.compound) retiredShapes_.push_back(std::move(b.compound));
    } else if (!b.solids.empty()) {
        bool same = b.compound && b.compound->getNumChildShapes() == static_cast<int>(b.solids.size());
        for (size_t i = 0; same && i < b.solids.size(); ++i)
            same = b.compound->getChildShape(static_cast<int>(i)) ==
                   colliders_[static_cast<size_t>(b.solids[i])].shape.get();
        if (same) {
            for (size_t i = 0; i < b.solids.size(); ++i)
                b.compound->updateChildTransform(
                    static_cast<int>(i), localPose(colliders_[static_cast<size_t>(b.solids[i])]), false);
            b.compound->recalculateLocalAabb();
        } else {
            if (b.compound) retiredShapes_.push_back(std::move(b.compound));
            b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
            for (int32_t s : b.solids) {
                ColliderEntry& c = colliders_[static_cast<size_t>(s)];
                b.compound->addChildShape(localPose(c), c.shape.get());
            }
        }
        shape = b.compound.get();
    } else if (b.compound) {
        retiredShapes_.push_back(std::move(b.compound));
    }
    const bool changed = rb.getCollisionShape() != shape;
    rb.setCollisionShape(shape);
    UpdateMass(b);
    TagBody(b);
    if (b.inWorld) {
        if (changed)
            broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(rb.getBroadphaseHandle(),
                                                                        dispatcher_.get());
        dynamics_->updateSingleAabb(&rb);
    }
}

void PhysicsScene::TagBody(BodyEntry& b) {
    const int role = kRoleHasBody | (b.isKinematic ? 0 : kRoleDynamic);
    const bool single = !b.solids.empty() && !b.rb->getCollisionShape()->isCompound();
    b.rb->setUserIndex2(Tag(role, single ? b.solids[0] : -1));
}

void PhysicsScene::UpdateMass(BodyEntry& b) {
    btRigidBody& rb = *b.rb;
    if (b.isKinematic) {
        rb.setMassProps(0, btVector3(0, 0, 0));
        // Bullet marks massless bodies static; a kinematic body is not.
        rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        btVector3 inertia(0, 0, 0);
        const btCollisionShape* shape = rb.getCollisionShape();
        if (shape && shape != emptyShape_.get()) shape->calculateLocalInertia(b.mass, inertia);
        if (inertia.isZero()) inertia.setValue(0.1f * b.mass, 0.1f * b.mass, 0.1f * b.mass);
        rb.setMassProps(b.mass, inertia);
    }
    rb.updateInertiaTensor();
    if (b.detection != CollisionDetectionMode::Discrete && rb.getCollisionShape() != emptyShape_.get()) {
        btVector3 min, max;
        rb.getCollisionShape()->getAabb(btTransform::getIdentity(), min, max);
        btVector3 half = (max - min) * 0.5f;
        btScalar smallest = std::min({half.x(), half.y(), half.z()});
        rb.setCcdMotionThreshold(smallest * 0.5f);
        rb.setCcdSweptSphereRadius(smallest * 0.4f);
    } else {
        rb.setCcdMotionThreshold(0);
    }
}

void PhysicsScene::ApplySettings(BodyEntry& b) {
    Rigidbody& r = *b.body;
    bool badMass = false, badDrag = false;
    float mass = r.mass;
    if (!std::isfinite(mass) || mass <= 0) {
        badMass = true;
        mass = 1;
    }
    float drag = FloatOr(r.drag, 0, badDrag);
    float angularDrag = FloatOr(r.angularDrag, 0, badDrag);
    const int layer = r.gameObject().layer();
    if (b.settingsKnown && mass == b.mass && drag == b.drag && angularDrag == b.angularDrag &&
        dt_ == b.dampingStep && r.useGravity == b.useGravity && r.isKinematic == b.isKinematic &&
        r.constraints == b.constraints && r.collisionDetectionMode == b.detection && layer == b.layer)
        return;
    if (badMass)
        Report(b.problem, r, "mass " + ShapeRules::Format(r.mass) + " is not a positive number; using 1");
    else if (badDrag)
        Report(b.problem, r, "drag and angularDrag must be numbers of at least 0; using 0");
    else
        b.problem.clear();

    btRigidBody& rb = *b.rb;
    const bool readd = b.inWorld && (!b.settingsKnown || r.isKinematic != b.isKinematic || layer != b.layer);
    if (readd) {
        dynamics_->removeRigidBody(&rb);
        b.inWorld = false;
    }
    if (!b.settingsKnown || r.isKinematic != b.isKinematic) {
        if (r.isKinematic) {
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            rb.forceActivationState(ACTIVE_TAG);
            rb.setDeactivationTime(0);
        }
    }
    b.mass = mass;
    b.isKinematic = r.isKinematic;
    b.detection = r.collisionDetectionMode;
    UpdateMass(b);

    b.useGravity = r.useGravity;
    if (r.useGravity && !r.isKinematic) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(ToBullet(settings_.gravity));
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }

    b.constraints = r.constraints;
    auto free = [&](RigidbodyConstraints f) { return HasFlag(r.constraints, f) ? btScalar(0) : btScalar(1); };
    btVector3 linear(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                     free(RigidbodyConstraints::FreezePositionZ));
    btVector3 angular(free(RigidbodyConstraints::FreezeRotationX),
                      free(RigidbodyConstraints::FreezeRotationY),
                      free(RigidbodyConstraints::FreezeRotationZ));
    rb.setLinearFactor(linear);
    rb.setAngularFactor(angular);
    rb.setLinearVelocity(rb.getLinearVelocity() * linear);
    rb.setAngularVelocity(rb.getAngularVelocity() * angular);
    // The gyroscopic term would turn a body about an axis it may not turn about.
    if (angular != btVector3(1, 1, 1))
        rb.setFlags(rb.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    else
        rb.setFlags(rb.getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);

    b.drag = drag;
    b.angularDrag = angularDrag;
    b.dampingStep = dt_;
    rb.setDamping(Damping(drag, dt_), Damping(angularDrag, dt_));

    b.layer = layer;
    TagBody(b);
    b.settingsKnown = true;
}

void PhysicsScene::SyncBody(int32_t slot, bool forStep) {
    BodyEntry& b = bodies_[static_cast<size_t>(slot)];
    Rigidbody& r = *b.body;
    btRigidBody& rb = *b.rb;
    ApplySettings(b);
    if (b.shapeDirty) RebuildShape(b);

    auto teleport = [&](const btTransform& pose) {
        rb.setWorldTransform(pose);
        rb.setInterpolationWorldTransform(pose);
        rb.updateInertiaTensor();
        b.lastGoodPose = pose;
        if (b.inWorld) dynamics_->updateSingleAabb(&rb);
        if (!b.isKinematic) rb.activate(true);
    };
    const Transform& t = r.transform();
    const uint32_t version = t.version();
    if (!b.synced || version != b.syncedVersion) {
        Vector3 p = t.position();
        Quaternion q = t.rotation();
        if (p.IsFinite() && q.IsFinite())
            teleport(ToBullet(p, q));
        else
            Report(b.problem, r, "its transform's pose is not finite; the body stays where it was");
        b.syncedVersion = version;
        b.synced = true;
    }
    // A new body enters where its transform is; a move takes it from there.
    if (!b.inWorld) {
        AddObject(rb, b.layer);
        b.inWorld = true;
        if (b.isKinematic) rb.forceActivationState(DISABLE_DEACTIVATION);
    }
    b.movedThisStep = false;
    if (forStep && (b.movePosition || b.moveRotation)) {
        btTransform target = rb.getWorldTransform();
        if (b.movePosition) target.setOrigin(b.targetPosition);
        if (b.moveRotation) target.setRotation(b.targetRotation);
        b.movePosition = b.moveRotation = false;
        b.movedThisStep = true;
        if (b.isKinematic) {
            // The step turns the distance into the body's velocity, which pushes what is in the way.
            rb.setWorldTransform(target);
            b.lastGoodPose = target;
        } else {
            teleport(target);
        }
    }
    if (forStep) b.stepStartVelocity = rb.getLinearVelocity();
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

void PhysicsScene::WakeAround(const btVector3& min, const btVector3& max) {
    WakeCallback wake;
    broadphase_->aabbTest(min, max, wake);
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
    contacts_->Update();
}

void PhysicsScene::WriteBack() {
    for (auto& b : bodies_) {
        if (!b.body || !b.inWorld) continue;
        btRigidBody& rb = *b.rb;
        const btTransform& x = rb.getWorldTransform();
        if (b.isKinematic ? !b.movedThisStep : (!rb.isActive() && x == b.lastGoodPose)) continue;
        if (!Finite(x) || !Finite(rb.getLinearVelocity()) || !Finite(rb.getAngularVelocity())) {
            Report(b.problem, *b.body,
                   "the body's motion stopped being finite (a force too large?); it was put back");
            rb.setWorldTransform(b.lastGoodPose);
            rb.setInterpolationWorldTransform(b.lastGoodPose);
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
            rb.clearForces();
            dynamics_->updateSingleAabb(&rb);
            continue;
        }
        b.lastGoodPose = x;
        Transform& t = b.body->transform();
        t.SetPositionAndRotation(FromBullet(x.getOrigin()), FromBullet(x.getRotation()));
        b.syncedVersion = t.version();
        // Parts keep their place on the body; only their world pose changed.
        for (int32_t s : b.solids) {
            ColliderEntry& c = colliders_[static_cast<size_t>(s)];
            c.syncedVersion = c.collider->transform().version();
        }
    }
}

int PhysicsScene::awakeBodyCount() const {
    int n = 0;
    for (const auto& b : bodies_)
        if (b.body && b.inWorld && !b.isKinematic && b.rb->isActive()) ++n;
    return n;
}

} // namespace engine
