/*
 * Each sync runs colliders first, then bodies. The collider pass works out where a shape belongs
 * and only marks the owning body dirty; the body pass applies settings, rebuilds dirty shapes and
 * takes poses from the transforms. Transform versions and the scene's epoch_ tell what has to be
 * looked at again. Shapes and compounds that get replaced wait in retiredShapes_ until both passes
 * are over, because Bullet objects may still point at them. WriteBack goes the other way and
 * records the versions it causes, so that its own writes do not come back as script moves.
 */
#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ShapeRules.h"

// Keeping Bullet and the scene in step: colliders and bodies brought up to date before a step or
// a query (shapes, where each collider belongs, body settings, poses moved by scripts), and the
// bodies' poses written back after a step.
namespace engine {

namespace {

// Wakes the dynamic bodies whose broadphase boxes overlap the tested box. Returning true keeps the
// search going after a hit.
struct WakeCallback : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // The upcast gives null for the plain collision objects that colliders own, so these are
        // passed over.
        if (btRigidBody* rb = btRigidBody::upcast(o); rb && !rb->isStaticOrKinematicObject())
            rb->activate(true);
        return true;
    }
};

// Damping per second that matches a drag of `drag` per step of `dt`: v *= 1 / (1 + drag dt).
btScalar Damping(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    // Bullet multiplies velocity by (1 - damping)^dt in a step, so the per-step factor is raised
    // to 1/dt here. Drag 1 at dt 0.02 gives 1 - (1/1.02)^50, about 0.63, and Bullet's 0.37^0.02
    // brings back about 0.98, which is 1/1.02.
    return std::clamp<btScalar>(1 - std::pow(1 / (1 + drag * dt), 1 / dt), 0, 1);
}

bool Finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

bool Finite(const btTransform& t) {
    const btMatrix3x3& m = t.getBasis();
    return Finite(t.getOrigin()) && Finite(m[0]) && Finite(m[1]) && Finite(m[2]);
}

// A collider's own pose in the world: the object's pose with the scaled centre offset. Characters
// stay upright whatever the object's rotation.
btTransform ColliderPose(const Transform& t, const ColliderShape& g, bool upright) {
    Quaternion r = t.rotation();
    // The centre offset turns with the object's real rotation even when upright is set; only the
    // orientation of the shape itself is dropped.
    Vector3 p = t.position() + r * g.center;
    return ToBullet(p, upright ? Quaternion::identity() : r);
}

// Sets bad on a negative or non-finite value but does not clear it, so one flag can gather several
// checks. Zero is accepted.
float FloatOr(float v, float fallback, bool& bad) {
    if (std::isfinite(v) && v >= 0) return v;
    bad = true;
    return fallback;
}

} // namespace

Rigidbody* PhysicsScene::FindOwner(const Collider& c) const {
    // The walk starts at the collider's own object, so the nearest body wins. Bodies of another
    // scene are skipped: their slot_ would index a different pool than this scene's bodies_.
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->scene_ == this) return rb;
    return nullptr;
}

void PhysicsScene::Sync(bool forStep) {
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i].collider) SyncCollider(static_cast<int32_t>(i));
    // Bodies come second because SyncCollider may set shapeDirty on them, and SyncBody is what
    // acts on it.
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i].body) SyncBody(static_cast<int32_t>(i), forStep);
    // Only now has each dirty body let go of its old shapes, so freeing them any earlier could
    // leave a Bullet body or compound with a dangling pointer.
    retiredShapes_.clear();
    structureDirty_ = false;
    syncedChanges_ = Transform::physicsChangeCount();
}

void PhysicsScene::EnsureSynced() {
    if (structureDirty_)
        Sync(false);
    else if (syncedChanges_ != Transform::physicsChangeCount())
        SyncMoved();
}

void PhysicsScene::SyncMoved() {
    for (size_t i = 0; i < colliders_.size(); ++i) {
        const ColliderEntry& e = colliders_[i];
        // Colliders that have not been through a first sync are passed over here; placing them is
        // left to the full sync.
        if (e.collider && e.synced && e.syncedVersion != e.collider->transform().version())
            SyncCollider(static_cast<int32_t>(i));
    }
    for (size_t i = 0; i < bodies_.size(); ++i) {
        const BodyEntry& b = bodies_[i];
        // shapeDirty counts as well as the version: a child collider that moved against its body
        // marks the body in the loop above, though the body's own transform may not have changed.
        if (b.body && (b.shapeDirty || b.syncedVersion != b.body->transform().version()))
            SyncBody(static_cast<int32_t>(i), false);
    }
    retiredShapes_.clear();
    syncedChanges_ = Transform::physicsChangeCount();
}

// Settles owner, geometry and wanted place first, then takes the collider out of its old place,
// makes the new shape, and puts it in the new place. Leaving comes before making so that the old
// shape is let go while it still exists.
void PhysicsScene::SyncCollider(int32_t slot) {
    ColliderEntry& e = colliders_[static_cast<size_t>(slot)];
    Collider& c = *e.collider;
    const uint32_t version = c.transform().version();
    const bool moved = !e.synced || version != e.syncedVersion;
    // A body on the collider's own object stays its owner until a body comes or goes; until then
    // the owner found last is still alive.
    const bool sameBodies = e.ownerEpoch == epoch_;
    // When the owner sits further up the hierarchy, or there is none, a changed transform may mean
    // different ancestors, so the search runs again. Characters get no owner, which keeps them out
    // of body shapes.
    if (!sameBodies || (moved && !(e.foundOwner && &e.foundOwner->gameObject() == &c.gameObject()))) {
        e.foundOwner = e.character ? nullptr : FindOwner(c);
        e.ownerEpoch = epoch_;
    }
    const bool reshaped = Reshape(e, moved);

    // Placement: a solid part of a body, its own object, or nowhere when its size is unusable.
    const bool trigger = !e.character && c.isTrigger;
    const int layer = c.gameObject().layer();
    enum class Place { None, Solid, Own };
    // A trigger below a body still gets its own object, with role kRoleTrigger | kRoleHasBody = 3.
    // A character gets 2, and a plain static collider 0.
    Place want = !e.valid                                     ? Place::None
                 : (!e.character && !trigger && e.foundOwner) ? Place::Solid
                                                              : Place::Own;
    int role = 0;
    if (want == Place::Own)
        role = (trigger ? kRoleTrigger : 0) | ((e.character || e.foundOwner) ? kRoleHasBody : 0);

    // Also covers a change from one body to another: e.owner becomes null here, and PlaceSolid
    // then joins the new body.
    if (e.owner && (want != Place::Solid || e.owner != e.foundOwner)) DetachSolid(slot);
    // PlaceOwn sets flags, indices and layer only as an object enters the world, so a change in
    // one of them means taking it out and adding it again.
    if (e.inWorld &&
        (want != Place::Own || role != e.role || layer != e.layer || e.placedOwner != e.foundOwner)) {
        RemoveObject(*e.object);
        e.inWorld = false;
    }
    // Must precede placement, since PlaceOwn hands e.shape to the Bullet object.
    if (reshaped && e.valid) MakeShape(e);
    e.trigger = trigger;
    e.layer = layer;
    e.role = role;
    e.syncedVersion = version;
    e.synced = true;

    if (want == Place::Solid)
        PlaceSolid(slot, moved, reshaped);
    else if (want == Place::Own)
        PlaceOwn(slot, moved || reshaped);
}

bool PhysicsScene::Reshape(ColliderEntry& e, bool moved) {
    // From the authored fields and the object's scale.
    Collider& c = *e.collider;
    const uint64_t key = c.AuthoredKey();
    // The scale is part of the result but not of the authored key, and the version does not say
    // what changed in the transform, so a move alone is enough to build the geometry again.
    if (!moved && key == e.authoredKey) return false;
    e.authoredKey = key;
    ColliderShape g;
    std::string problem;
    bool ok = c.BuildShape(c.transform().lossyScale(), g, problem);
    if (ok)
        e.problem.clear();
    else
        Report(e.problem, c, problem + "; the collider is left out of the physics world");
    // A collider that only moved yields equal geometry and returns false, which spares its Bullet
    // shape. Turning usable or unusable counts as a change, so the first successful build returns
    // true.
    if (ok == e.valid && (!ok || g == e.geometry)) return false;
    e.valid = ok;
    if (ok) e.geometry = g;
    return true;
}

void PhysicsScene::PlaceSolid(int32_t slot, bool moved, bool reshaped) {
    ColliderEntry& e = colliders_[static_cast<size_t>(slot)];
    BodyEntry& b = bodies_[static_cast<size_t>(e.foundOwner->slot_)];
    // Joining goes at the end of solids, whose order must match the compound's children. Nothing
    // in Bullet is touched here; the body pass rebuilds the shape.
    if (!e.owner) {
        e.owner = e.foundOwner;
        b.solids.push_back(slot);
        b.shapeDirty = true;
    } else if (reshaped) {
        b.shapeDirty = true;
    } else if (moved && &e.collider->gameObject() != &e.owner->gameObject()) {
        // A part moved against its body: only a real change of its place rebuilds the shape.
        const Transform& bt = e.owner->transform();
        btTransform local = ToBullet(bt.position(), bt.rotation())
                                .inverseTimes(ColliderPose(e.collider->transform(), e.geometry, false));
        const btTransform& old = e.localPose;
        // When body and part travel together the local pose stays the same up to rounding, and
        // these limits absorb that: 1e-10 is a squared length, so 0.00001 units of distance. The
        // outer fabs of the dot product is there because q and -q are the same rotation.
        if ((local.getOrigin() - old.getOrigin()).length2() > 1e-10f ||
            std::fabs(std::fabs(local.getRotation().dot(old.getRotation())) - 1) > 1e-7f)
            b.shapeDirty = true;
    }
}

void PhysicsScene::PlaceOwn(int32_t slot, bool changed) {
    ColliderEntry& e = colliders_[static_cast<size_t>(slot)];
    Collider& c = *e.collider;
    // Made once and kept, so leaving and entering the world again reuses the same Bullet object.
    if (!e.object) {
        e.object = std::make_unique<btCollisionObject>();
        e.object->setUserPointer(&c);
        e.object->setUserIndex(static_cast<int>(ObjectKind::Collider));
    }
    btCollisionObject& o = *e.object;
    if (o.getCollisionShape() != e.shape.get()) o.setCollisionShape(e.shape.get());
    const bool followsBody = (e.role & kRoleHasBody) != 0;
    btTransform pose = ColliderPose(c.transform(), e.geometry, e.character != nullptr);
    const bool finite = Finite(pose);
    if (!finite) Report(e.problem, c, "its transform's pose is not finite; the collider stays where it was");
    if (!e.inWorld) {
        if (!finite) return; // it comes in once it has a place
        // The object may have been in the world before under another role, so the old role's flags
        // are cleared before the new ones are set.
        int flags = o.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        flags |= followsBody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        // With role 3 and slot 4 the tag is 3 | (5 << 3) = 43, and SlotOf gives (43 >> 3) - 1 = 4.
        o.setUserIndex2(Tag(e.role, slot));
        o.setUserIndex3(e.foundOwner ? e.foundOwner->slot_ + 1 : 0);
        e.placedOwner = e.foundOwner;
        // A static object rests as sleeping, so Bullet skips its pairs with sleeping bodies. One
        // that follows a body starts out active.
        o.forceActivationState(followsBody ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        o.setWorldTransform(pose);
        AddObject(o, e.layer);
        e.inWorld = true;
        // The new collider may overlap sleeping bodies, which would not react to it on their own.
        // The box is read after AddObject because the broadphase handle does not exist before.
        if (!followsBody) WakeAround(o.getBroadphaseHandle()->m_aabbMin, o.getBroadphaseHandle()->m_aabbMax);
    } else if (changed && finite) {
        // Copies, because updateSingleAabb overwrites the box held by the handle.
        btVector3 oldMin = o.getBroadphaseHandle()->m_aabbMin, oldMax = o.getBroadphaseHandle()->m_aabbMax;
        o.setWorldTransform(pose);
        dynamics_->updateSingleAabb(&o);
        if (!followsBody) {
            // Bodies resting on or inside a moved static collider must notice it.
            btVector3 newMin = o.getBroadphaseHandle()->m_aabbMin,
                      newMax = o.getBroadphaseHandle()->m_aabbMax;
            // The union reaches both the bodies that lost their support and those now touched: a
            // floor going from x 0..1 to x 5..6 wakes bodies along 0..6.
            oldMin.setMin(newMin);
            oldMax.setMax(newMax);
            WakeAround(oldMin, oldMax);
        }
    }
    // A trigger carried by a body sleeps with it, so that a resting body stops reporting.
    if (e.trigger && e.foundOwner) {
        const BodyEntry& b = bodies_[static_cast<size_t>(e.foundOwner->slot_)];
        // A kinematic body, or one not yet in the world, counts as awake, so its trigger keeps
        // reporting.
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
            // A thinnest half extent of 0.05 gives a margin of 0.01; from 0.2 upwards it stays at
            // 0.04.
            box->setMargin(std::min(0.04f, thinnest * 0.2f));
            next = std::move(box);
            break;
        }
        case ColliderShape::Kind::Sphere:
            next = std::make_unique<btSphereShape>(g.radius);
            break;
        case ColliderShape::Kind::Capsule:
            // Bullet's capsule height leaves out the caps, so halfHeight is half of the straight
            // part. Radius 0.5 and halfHeight 0.5 make a capsule 2 units long.
            if (g.axis == 0)
                next = std::make_unique<btCapsuleShapeX>(g.radius, 2 * g.halfHeight);
            else if (g.axis == 2)
                next = std::make_unique<btCapsuleShapeZ>(g.radius, 2 * g.halfHeight);
            else
                next = std::make_unique<btCapsuleShape>(g.radius, 2 * g.halfHeight);
            break;
        }
        next->setUserPointer(e.collider);
        // Parked rather than freed, since a body or its compound may still refer to it until the
        // rebuild.
        if (e.shape) retiredShapes_.push_back(std::move(e.shape));
        e.shape = std::move(next);
    }
    // Needed even for a sphere resized in place, because the body's inertia and bounds depend on
    // the radius. A collider that is only now joining has no owner yet; PlaceSolid marks its body.
    if (e.owner) bodies_[static_cast<size_t>(e.owner->slot_)].shapeDirty = true;
    // Cached pairs hold collision algorithms chosen for the old shape, so they are dropped. A
    // resized sphere keeps its pointer and does not come in here.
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
    // std::remove keeps the order of the remaining slots, which the compound's children rely on.
    b.solids.erase(std::remove(b.solids.begin(), b.solids.end(), slot), b.solids.end());
    e.owner = nullptr;
    // At once, so that the body never refers to a shape about to go or to a wrong child.
    RebuildShape(b);
}

// Picks one of three shapes: the empty shape for a body without solids, the collider's own shape
// when a single one sits exactly at the body's origin, or a compound. Mass, tag and bounds follow
// from that choice, so they are refreshed at the end.
void PhysicsScene::RebuildShape(BodyEntry& b) {
    b.shapeDirty = false;
    btRigidBody& rb = *b.rb;
    const Transform& bt = b.body->transform();
    const btTransform bodyPose = ToBullet(bt.position(), bt.rotation());
    // Also stores the pose in the entry, where PlaceSolid later compares against it to notice a
    // part that moved.
    auto localPose = [&](ColliderEntry& c) {
        if (&c.collider->gameObject() == &b.body->gameObject())
            c.localPose = btTransform(btQuaternion::getIdentity(), ToBullet(c.geometry.center));
        else
            c.localPose = bodyPose.inverseTimes(ColliderPose(c.collider->transform(), c.geometry, false));
        return c.localPose;
    };

    btCollisionShape* shape = emptyShape_.get();
    // No compound is needed here, because the shape needs no offset and no rotation of its own
    // against the body.
    if (b.solids.size() == 1 &&
        &colliders_[static_cast<size_t>(b.solids[0])].collider->gameObject() == &b.body->gameObject() &&
        colliders_[static_cast<size_t>(b.solids[0])].geometry.center == Vector3::zero()) {
        ColliderEntry& c = colliders_[static_cast<size_t>(b.solids[0])];
        localPose(c);
        shape = c.shape.get();
        if (b.compound) retiredShapes_.push_back(std::move(b.compound));
    } else if (!b.solids.empty()) {
        // With the same children in the same order only their places can differ, so the compound
        // is updated in place and the body keeps its pairs.
        bool same = b.compound && b.compound->getNumChildShapes() == static_cast<int>(b.solids.size());
        for (size_t i = 0; same && i < b.solids.size(); ++i)
            same = b.compound->getChildShape(static_cast<int>(i)) ==
                   colliders_[static_cast<size_t>(b.solids[i])].shape.get();
        if (same) {
            // Passing false puts off the bounds, which are then worked out once after the loop
            // instead of once per child.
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
    // Compared before the new shape is set; afterwards the two would be equal.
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
    // Only a body that uses a collider's shape directly can name that collider. A dynamic one with
    // collider slot 2 gets 6 | (3 << 3) = 30, while a compound or an empty body passes -1 and
    // keeps just the role, 6.
    const bool single = !b.solids.empty() && !b.rb->getCollisionShape()->isCompound();
    b.rb->setUserIndex2(Tag(role, single ? b.solids[0] : -1));
}

// Works from b.mass, b.isKinematic, b.detection and the current Bullet shape, so these must be set
// before the call.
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
        // Swept tests start once a step's motion exceeds the threshold. A smallest half extent of
        // 0.5 gives a threshold of 0.25 and a sphere of 0.2, which fits inside the shape.
        rb.setCcdMotionThreshold(smallest * 0.5f);
        rb.setCcdSweptSphereRadius(smallest * 0.4f);
    } else {
        // A threshold of zero switches Bullet's swept test off.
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
    // The corrected values are compared, as a NaN field would differ from itself on each sync. The
    // step length belongs here because damping is derived from it.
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
    // The kinematic state and the layer matter as a body is added to the Bullet world, so a change
    // takes it out. SyncBody puts it back, which means callers must not stop after this method.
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
            // Leaving the kinematic state needs the forced call, since DISABLE_DEACTIVATION holds
            // against the plain one, and the sleep timer starts afresh.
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
        // Bullet gives its world gravity to dynamic bodies as they are added. The flag stops that
        // from undoing the zero set below.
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
    // The factors act on later impulses only, so speed already present on a frozen axis is removed
    // here: (2, -3, 1) with Y frozen becomes (2, 0, 1).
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
    // The role bits depend on isKinematic, which can change without a shape rebuild.
    TagBody(b);
    b.settingsKnown = true;
}

// Settings come first because they may take the body out of the world, then the shape, then the
// transform's pose, then entry into the world, and last the requested moves, which start from the
// pose just taken.
void PhysicsScene::SyncBody(int32_t slot, bool forStep) {
    BodyEntry& b = bodies_[static_cast<size_t>(slot)];
    Rigidbody& r = *b.body;
    btRigidBody& rb = *b.rb;
    ApplySettings(b);
    // Read before RebuildShape clears the flag; the scale case below still needs it.
    const bool reshaped = b.shapeDirty;
    if (reshaped) RebuildShape(b);

    // Bullet derives a kinematic body's velocity from the gap between its interpolation and world
    // transforms. Setting both makes a jump without speed. The kinematic move further down sets
    // only the world transform, so 0.1 units in a 0.02 step become a speed of 5.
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
        if (b.synced && p == b.syncedPosition && q == b.syncedRotation) {
            // Only its scale changed (a growing body): it stays where physics has it, and wakes
            // to find what it grew into.
            if (reshaped && !b.isKinematic) rb.activate(true);
        } else if (p.IsFinite() && q.IsFinite()) {
            teleport(ToBullet(p, q));
            b.syncedPosition = p;
            b.syncedRotation = q;
        } else {
            Report(b.problem, r, "its transform's pose is not finite; the body stays where it was");
        }
        // Recorded for a non-finite pose too, so the same bad pose is not tried again until the
        // transform changes.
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
    // A sync for a query leaves the request pending; only a step uses it up.
    if (forStep && (b.movePosition || b.moveRotation)) {
        // Starting from the current pose keeps the position when only a rotation was asked for,
        // and the other way round.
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

// Works on bounding boxes, so a body close by may wake without touching anything.
void PhysicsScene::WakeAround(const btVector3& min, const btVector3& max) {
    WakeCallback wake;
    broadphase_->aabbTest(min, max, wake);
}

void PhysicsScene::WriteBack() {
    for (auto& b : bodies_) {
        if (!b.body || !b.inWorld) continue;
        btRigidBody& rb = *b.rb;
        const btTransform& x = rb.getWorldTransform();
        // For a kinematic body the transform leads, so it is written only after a requested move.
        // A dynamic body is skipped when asleep and unmoved; one that fell asleep in this step
        // with a new pose is still written.
        if (b.isKinematic ? !b.movedThisStep : (!rb.isActive() && x == b.lastGoodPose)) continue;
        if (!Finite(x) || !Finite(rb.getLinearVelocity()) || !Finite(rb.getAngularVelocity())) {
            Report(b.problem, *b.body,
                   "the body's motion stopped being finite (a force too large?); it was put back");
            // Both transforms go back and all motion and forces are cleared, otherwise the next
            // step would carry the bad values on. The scene's transform is left as it was.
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
        b.syncedPosition = FromBullet(x.getOrigin());
        b.syncedRotation = FromBullet(x.getRotation());
        t.SetPositionAndRotation(b.syncedPosition, b.syncedRotation);
        // Read after the write, so the next sync does not take this pose for a script's move and
        // teleport the body.
        b.syncedVersion = t.version();
        // Parts keep their place on the body; only their world pose changed.
        for (int32_t s : b.solids) {
            ColliderEntry& c = colliders_[static_cast<size_t>(s)];
            // Spares the solids a needless sync. Triggers carried by the body are not in solids,
            // so their version still differs and the next sync moves their objects along.
            c.syncedVersion = c.collider->transform().version();
        }
    }
}

} // namespace engine
