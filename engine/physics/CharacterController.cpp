/*
 * Moves an upright capsule by sweeping it through the scene instead of simulating it. Move first
 * pushes the capsule out of overlaps, then slides it along what it meets; if a side was hit, it
 * tries the same move again from a raised start and keeps that result when it lands on walkable
 * ground further on. The outcome goes to the transform, to the collision object and to the flags
 * and velocity that callers read afterwards.
 */
#include "engine/physics/CharacterController.h"
#include "engine/reflect/TypeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SceneQuery.h"
#include "engine/physics/ShapeRules.h"

namespace engine {

namespace {

// The capsule stops this far from what it hits, so that the next sweep does not start inside.
constexpr btScalar kGap = 0.002f;
// Bounds the sweeps of one slide; motion still left after the sixth hit is dropped.
constexpr int kSlideIterations = 6;

struct Slide {
    btVector3 position;
    CollisionFlags flags = CollisionFlags::None;
};

// Sweeps, stops short of the hit, bends the remaining motion along the surface and repeats.
// Positions are capsule centers, and cosSlope is the smallest upward normal component that counts
// as ground.
Slide SlideAlong(SceneQuery& query, const ColliderEntry& self, btVector3 position, const btVector3& motion,
                 btScalar cosSlope) {
    Slide out{position};
    btVector3 remaining = motion;
    for (int i = 0; i < kSlideIterations; ++i) {
        btScalar length = remaining.length();
        if (length < btScalar(1e-6)) break;
        btVector3 direction = remaining / length;
        // Sweeping kGap further than the move finds a surface just past its end, so the gap is
        // kept there too.
        SceneQuery::Sweep hit = query.SweepCharacter(self, out.position, direction, length + kGap);
        if (!hit.hit) {
            out.position += remaining;
            break;
        }
        // A hit at 0.5 gives a travel of 0.498; one nearer than the gap gives 0, never a step
        // backwards.
        btScalar travel = std::clamp<btScalar>(hit.distance - kGap, 0, length);
        out.position += direction * travel;
        const btVector3& n = hit.normal;
        btVector3 left = direction * (length - travel);
        if (n.y() >= cosSlope) {
            // Ground: what was left of the fall ends here; walking goes on along the slope.
            out.flags = out.flags | CollisionFlags::Below;
            // Dropping y before projecting keeps gravity from pulling the capsule down a walkable
            // slope. With normal (-0.6, 0.8, 0), a rest of (0.5, -0.2, 0) becomes (0.32, 0.24, 0),
            // which climbs along the slope.
            left.setY(0);
            left -= n * left.dot(n);
        } else if (n.y() <= -cosSlope) {
            out.flags = out.flags | CollisionFlags::Above;
            left -= n * left.dot(n);
        } else {
            // A wall, or a slope too steep to walk: slide along it, never up it.
            out.flags = out.flags | CollisionFlags::Sides;
            left -= n * left.dot(n);
            if (left.y() > 0) {
                // Flattening can point the motion back into the surface, so the horizontal part
                // against it goes too. With normal (-0.8, 0.6, 0), a rest of (1, 0, 0) projects to
                // (0.36, 0.48, 0), flattens to (0.36, 0, 0) and ends as zero.
                left.setY(0);
                btVector3 across(n.x(), 0, n.z());
                if (across.length2() > btScalar(1e-12)) {
                    across.normalize();
                    btScalar into = left.dot(across);
                    if (into < 0) left -= across * into;
                }
            }
        }
        // Turning back against the move would only shake in a corner.
        if (left.dot(motion) <= 0) break;
        remaining = left;
    }
    return out;
}

btScalar Horizontal(const btVector3& v) {
    return std::sqrt(v.x() * v.x() + v.z() * v.z());
}

} // namespace

CollisionFlags CharacterController::Move(Vector3 motion) {
    collisionFlags_ = CollisionFlags::None;
    Transform& t = transform();
    const TimeState& time = gameObject().world().time();
    // Velocity is measured against the step the caller runs in, fixed or per frame.
    const float dt = time.inFixedStep ? time.fixedDeltaTime : time.deltaTime;
    if (!motion.IsFinite()) {
        Log::Error("CharacterController.Move on '" + name() + "': the motion " + ShapeRules::Format(motion) +
                   " is not finite; ignored");
        velocity_ = Vector3::zero();
        return collisionFlags_;
    }
    const Vector3 start = t.position();
    // A controller that is switched off does not move, as in the usual engines.
    if (!isActiveAndEnabled() || motion.magnitude() < std::max(minMoveDistance, 0.0f)) {
        velocity_ = Vector3::zero();
        return collisionFlags_;
    }
    PhysicsWorld* physics = PhysicsWorld::Find(gameObject().world());
    ColliderEntry* self = nullptr;
    if (physics) {
        // Sync before the lookup, so that the entry reflects the current colliders and their
        // fields.
        physics->scene().EnsureSynced();
        self = physics->scene().Entry(*this);
    }
    if (!self || !self->valid || !self->object || !self->shape) {
        // An unusable size (reported) leaves nothing to collide with.
        t.SetPosition(start + motion);
        velocity_ = dt > 0 ? motion / dt : Vector3::zero();
        return collisionFlags_;
    }

    SceneQuery& query = physics->scene().query();
    // The sweeps work on the capsule's center, the transform on the object's origin; this offset
    // converts between them and is taken off again at the end.
    const Vector3 offset = t.rotation() * self->geometry.center;
    const btVector3 from = query.Depenetrate(*self, ToBullet(start + offset));
    const btScalar cosSlope = std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * 0.017453292f);
    const btVector3 m = ToBullet(motion);
    Slide result = SlideAlong(query, *self, from, m, cosSlope);

    // A step: up by stepOffset, across, and down onto walkable ground, if that gets further.
    const btVector3 across(m.x(), 0, m.z());
    // Only a move blocked at the side and not going up tries a step, and it needs some horizontal
    // motion to carry it across.
    if (HasFlag(result.flags, CollisionFlags::Sides) && stepOffset > 0 && m.y() <= 0 &&
        across.length2() > btScalar(1e-10)) {
        SceneQuery::Sweep up = query.SweepCharacter(*self, from, btVector3(0, 1, 0), stepOffset + kGap);
        // A low ceiling shortens the rise, so the capsule is not lifted into it.
        btScalar rise = up.hit ? std::max<btScalar>(up.distance - kGap, 0) : stepOffset;
        Slide stepped = SlideAlong(query, *self, from + btVector3(0, rise, 0), across, cosSlope);
        // Takes back the rise and adds the fall asked for: a rise of 0.3 with m.y of -0.1 searches
        // 0.4 down.
        btScalar drop = rise - m.y();
        SceneQuery::Sweep down =
            query.SweepCharacter(*self, stepped.position, btVector3(0, -1, 0), drop + kGap);
        // Without walkable ground below, or without a real horizontal gain over the plain slide,
        // the first result stands.
        if (down.hit && down.normal.y() >= cosSlope &&
            Horizontal(stepped.position - from) > Horizontal(result.position - from) + btScalar(1e-4)) {
            stepped.position.setY(stepped.position.y() - std::max<btScalar>(down.distance - kGap, 0));
            stepped.flags = stepped.flags | CollisionFlags::Below;
            result = stepped;
        }
    }

    collisionFlags_ = result.flags;
    const Vector3 end = FromBullet(result.position) - offset;
    t.SetPosition(end);
    // Others moving in this frame meet the capsule where it is now.
    self->object->setWorldTransform(btTransform(btQuaternion::getIdentity(), result.position));
    if (self->inWorld) physics->scene().dynamics().updateSingleAabb(self->object.get());
    // Uses the distance really covered, including any push out of an overlap; a zero time step
    // gives zero instead of a division by zero.
    velocity_ = dt > 0 ? (end - start) / dt : Vector3::zero();
    return collisionFlags_;
}

bool CharacterController::BuildShape(Vector3 lossyScale, ColliderShape& out, std::string& problem) const {
    // The axis is fixed to 1 (y), which keeps the capsule upright.
    return ShapeRules::Capsule(center, radius, height, 1, lossyScale, out, problem);
}

// Only fields that shape the capsule are mixed in; slopeLimit, stepOffset and minMoveDistance are
// read afresh in each Move.
uint64_t CharacterController::AuthoredKey() const {
    uint64_t h = 1469598103934665603ull;
    for (float v : {center.x, center.y, center.z, radius, height}) h = Mix(h, v);
    return h;
}

void CharacterController::Reflect(TypeBuilder<CharacterController>& t) {
    t.Field("center", &CharacterController::center)
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("minMoveDistance", &CharacterController::minMoveDistance);
}

} // namespace engine
