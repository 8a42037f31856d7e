/*
 * Turns calls on a Rigidbody component into operations on the Bullet body that the physics scene
 * keeps for it. Enabling adds the component to the scene, and disabling or destroying it removes
 * it; while scene_ is null, setters do nothing and getters fall back to zero or to the transform.
 * Reads look the body up with Entry, while forces, velocities and sleep changes go through Prepare
 * first and then through Dynamic, which filters out kinematic bodies. Vector arguments are checked
 * for finite values before they reach Bullet.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeRules.h"

namespace engine {

namespace {

// Only bodies that physics moves take forces and velocities.
btRigidBody* Dynamic(BodyEntry* b) {
    return b && !b->isKinematic ? b->rb.get() : nullptr;
}

} // namespace

Rigidbody::~Rigidbody() {
    if (scene_) scene_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::For(gameObject().world()).scene().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (scene_) scene_->RemoveBody(*this);
}

bool Rigidbody::Check(Vector3 v, const char* what) const {
    if (v.IsFinite()) return true;
    Log::Error("Rigidbody." + std::string(what) + " on '" + name() + "': " + ShapeRules::Format(v) +
               " is not finite; ignored");
    return false;
}

Vector3 Rigidbody::velocity() const {
    BodyEntry* b = scene_ ? scene_->Entry(*this) : nullptr;
    return b ? FromBullet(b->rb->getLinearVelocity()) : Vector3::zero();
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (!Check(v, "SetVelocity") || !scene_) return;
    if (btRigidBody* rb = Dynamic(scene_->Prepare(*this))) {
        // Setting a velocity in Bullet does not apply the linear factor, so it is applied here: a
        // factor of (1, 0, 1) turns (3, 4, 5) into (3, 0, 5).
        rb->setLinearVelocity(ToBullet(v) * rb->getLinearFactor());
        // A sleeping body would not move with its new velocity, so it is woken; setting zero does
        // not wake it.
        if (v.sqrMagnitude() > 0) rb->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    BodyEntry* b = scene_ ? scene_->Entry(*this) : nullptr;
    return b ? FromBullet(b->rb->getAngularVelocity()) : Vector3::zero();
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (!Check(w, "SetAngularVelocity") || !scene_) return;
    if (btRigidBody* rb = Dynamic(scene_->Prepare(*this))) {
        rb->setAngularVelocity(ToBullet(w) * rb->getAngularFactor());
        if (w.sqrMagnitude() > 0) rb->activate(true);
    }
}

Vector3 Rigidbody::position() const {
    BodyEntry* b = scene_ ? scene_->Entry(*this) : nullptr;
    // Until the entry is synced the Bullet body's pose is not used, and the transform answers
    // instead.
    return b && b->synced ? FromBullet(b->rb->getWorldTransform().getOrigin()) : transform().position();
}

Quaternion Rigidbody::rotation() const {
    BodyEntry* b = scene_ ? scene_->Entry(*this) : nullptr;
    return b && b->synced ? FromBullet(b->rb->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::MovePosition(Vector3 p) {
    if (!Check(p, "MovePosition") || !scene_) return;
    BodyEntry* b = scene_->Entry(*this);
    // Only the target is recorded, so position() does not change here, and a second call before
    // the target is used replaces the first.
    b->movePosition = true;
    b->targetPosition = ToBullet(p);
}

void Rigidbody::MoveRotation(Quaternion q) {
    if (!scene_) return;
    // A quaternion of nearly zero length has no direction to normalize. The limit is on the
    // squared length, so it means a length of about 1e-6.
    if (!q.IsFinite() || Quaternion::Dot(q, q) < 1e-12f) {
        Log::Error("Rigidbody.MoveRotation on '" + name() +
                   "': the rotation is not a finite, non-zero quaternion; ignored");
        return;
    }
    BodyEntry* b = scene_->Entry(*this);
    b->moveRotation = true;
    b->targetRotation = ToBullet(q.normalized());
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!Check(force, "AddForce") || !scene_) return;
    BodyEntry* b = scene_->Prepare(*this);
    btRigidBody* rb = Dynamic(b);
    if (!rb) return;
    btVector3 f = ToBullet(force);
    // Bullet divides by mass, so the two modes that ignore mass multiply by it first. With mass 2,
    // an Acceleration of 10 becomes a force of 20, and a VelocityChange of 3 becomes an impulse of
    // 6. Forces act over the coming step; impulses change the velocity at once.
    switch (mode) {
    case ForceMode::Force:
        rb->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        rb->applyCentralForce(f * b->mass);
        break;
    case ForceMode::Impulse:
        rb->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        rb->applyCentralImpulse(f * b->mass);
        break;
    }
    rb->activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    // Checked here as well as in AddForce so that the log names the method that was called.
    if (!Check(force, "AddRelativeForce")) return;
    // Turns the force from the body's axes into world axes, which AddForce expects.
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!Check(torque, "AddTorque") || !scene_) return;
    BodyEntry* b = scene_->Prepare(*this);
    btRigidBody* rb = Dynamic(b);
    if (!rb) return;
    btVector3 t = ToBullet(torque);
    switch (mode) {
    case ForceMode::Force:
        rb->applyTorque(t);
        break;
    case ForceMode::Impulse:
        rb->applyTorqueImpulse(t);
        break;
    case ForceMode::Acceleration:
        // As if the acceleration acted over the coming step, whatever the body's inertia.
        rb->setAngularVelocity(rb->getAngularVelocity() + t * rb->getAngularFactor() * scene_->stepSeconds());
        break;
    case ForceMode::VelocityChange:
        rb->setAngularVelocity(rb->getAngularVelocity() + t * rb->getAngularFactor());
        break;
    }
    rb->activate(true);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 point, ForceMode mode) {
    if (!Check(force, "AddForceAtPosition") || !Check(point, "AddForceAtPosition") || !scene_) return;
    BodyEntry* b = scene_->Prepare(*this);
    btRigidBody* rb = Dynamic(b);
    if (!rb) return;
    btVector3 f = ToBullet(force);
    // Bullet wants the offset from the centre of mass in world axes, not the point itself. A zero
    // offset gives a push without any turning.
    btVector3 arm = ToBullet(point) - rb->getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force:
        rb->applyForce(f, arm);
        break;
    case ForceMode::Acceleration:
        // Multiplying by mass makes the linear part independent of mass; the turning part still
        // depends on the body's inertia.
        rb->applyForce(f * b->mass, arm);
        break;
    case ForceMode::Impulse:
        rb->applyImpulse(f, arm);
        break;
    case ForceMode::VelocityChange:
        rb->applyImpulse(f * b->mass, arm);
        break;
    }
    rb->activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    if (!std::isfinite(explosionForce) || !std::isfinite(explosionRadius) ||
        !std::isfinite(upwardsModifier) || !Check(explosionPosition, "AddExplosionForce"))
        return;
    Vector3 center = position();
    float distance = Vector3::Distance(center, explosionPosition);
    // A radius of zero or less means neither a limit nor a fall-off.
    if (explosionRadius > 0 && distance > explosionRadius) return;
    // With radius 4 and distance 3 the factor is 0.25, so a force of 100 pushes with 25. The
    // distance is taken to the real blast point, not to the lowered one below.
    float falloff = explosionRadius > 0 ? 1 - distance / explosionRadius : 1;
    // Pushing from below the centre of the blast lifts bodies, as a blast in the ground would.
    Vector3 from = explosionPosition - Vector3::up() * upwardsModifier;
    // With the blast at the origin, the body at (3, 0, 0) and upwardsModifier 4, from is (0, -4,
    // 0) and the direction is (0.6, 0.8, 0).
    Vector3 direction = (center - from).normalized();
    // A body exactly at the origin of the push has no direction away from it, so it goes up.
    if (direction == Vector3::zero()) direction = Vector3::up();
    AddForce(direction * (explosionForce * falloff), mode);
}

bool Rigidbody::IsSleeping() const {
    BodyEntry* b = scene_ ? scene_->Entry(*this) : nullptr;
    // Kinematic bodies and bodies outside the world report false, whatever Bullet's activation
    // state says.
    return b && b->inWorld && !b->isKinematic && !b->rb->isActive();
}

void Rigidbody::Sleep() {
    if (btRigidBody* rb = Dynamic(scene_ ? scene_->Prepare(*this) : nullptr)) {
        // The velocities are cleared first, or the body would go on with its old motion when it is
        // next woken.
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->forceActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (btRigidBody* rb = Dynamic(scene_ ? scene_->Prepare(*this) : nullptr)) rb->activate(true);
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    // Only the settings and the two sleep methods are exposed; velocity and pose belong to the
    // scene's entry and are not reflected here.
    t.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints)
        .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode)
        .Method("Sleep", &Rigidbody::Sleep)
        .Method("WakeUp", &Rigidbody::WakeUp);
}

} // namespace engine
