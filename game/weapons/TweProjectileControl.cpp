/*
 * Flies a single projectile by the settings of its weapon. Enabling the object draws the launch
 * values and resets its state; each Update then ages it, works out the next pose, lets
 * newCollision sweep that distance along the forward axis, and applies the pose only if the
 * projectile is still alive. Hits go through ApplyRules, which deals damage, bounces the
 * projectile or ends its flight. ProjectileDestory ends it by pooling or destroying the object, or
 * leaves that to a countdown while trails fade. The weapon must be set before enabling, because
 * OnEnable does nothing without one.
 */
#include "game/weapons/TweProjectileControl.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/weapons/TweCountdownDestroy.h"
#include "game/weapons/TweEnemyStatConrol.h"
#include "game/weapons/TweWeapon.h"

namespace game {

using namespace engine;

namespace {

void Create(const std::string& name, Vector3 at, Quaternion rotation) {
    // An empty name means that no effect is configured; a template that doesn't load is passed
    // over as well.
    if (name.empty()) return;
    if (auto t = Resources::Load(name)) Instantiate(t, at, rotation);
}

float Spin(float limit) {
    return Random::Range(-limit, limit);
}

const std::string& TagOf(const RaycastHit& hit) {
    return hit.collider->gameObject().tag;
}

} // namespace

void TweProjectileControl::Reflect(TypeBuilder<TweProjectileControl>& t) {
    t.Field("weapon", &TweProjectileControl::weapon)
        .Field("rotationSpeed", &TweProjectileControl::rotationSpeed)
        .Field("futurePosition", &TweProjectileControl::futurePosition)
        .Field("futureRotation", &TweProjectileControl::futureRotation)
        .Field("speedForward", &TweProjectileControl::speedForward)
        .Field("stick", &TweProjectileControl::stick)
        .Field("bounces", &TweProjectileControl::bounces)
        .Field("life", &TweProjectileControl::life)
        .Field("alive", &TweProjectileControl::alive)
        .Field("poolID", &TweProjectileControl::poolID)
        .Field("trail", &TweProjectileControl::trail)
        .Field("tr", &TweProjectileControl::tr)
        .Field("particleTrailRef", &TweProjectileControl::particleTrailRef)
        .Field("currentTime", &TweProjectileControl::currentTime)
        .Field("damagehit", &TweProjectileControl::damagehit)
        .Field("bouncehit", &TweProjectileControl::bouncehit)
        .Field("breakhit", &TweProjectileControl::breakhit)
        .Field("other", &TweProjectileControl::other)
        .Field("aimpoint", &TweProjectileControl::aimpoint)
        .Field("bulletNum", &TweProjectileControl::bulletNum)
        .Field("homingTarget", &TweProjectileControl::homingTarget)
        .Field("homingInterval", &TweProjectileControl::homingInterval)
        .Field("currentHomingAcceleration", &TweProjectileControl::currentHomingAcceleration)
        .Field("homingGizmoFlash", &TweProjectileControl::homingGizmoFlash)
        .Method("Initialize", &TweProjectileControl::Initialize)
        .Method("HomingCheck", &TweProjectileControl::HomingCheck)
        .Method("ProjectileDestory", &TweProjectileControl::ProjectileDestory)
        .Method("FizzleLook", &TweProjectileControl::FizzleLook);
}

void TweProjectileControl::OnEnable() {
    if (!weapon) return;
    Initialize();
    DrawFlight();
    tr = GetComponent<TrailRenderer>();
    SetMeshVisible(true);
    currentTime = 0;
    DrawRotationSpeed();
    // Update and ProjectileDestory do nothing while this is false, so a projectile taken from the
    // pool has to be revived here.
    alive = true;
}

void TweProjectileControl::Start() {
    if (weapon) Initialize();
}

void TweProjectileControl::DrawFlight() {
    const TweWeapon& w = *weapon;
    bounces = w.bounces;
    speedForward =
        w.initalForwardSpeed * Random::Range(w.randomVelocityMultiplier.x, w.randomVelocityMultiplier.y);
    stick = w.projectileStick;
    life = w.lifetime;
}

void TweProjectileControl::DrawRotationSpeed() {
    const Vector3 r = weapon->rotationSpeed;
    if (!weapon->randomRotationSpeed) {
        rotationSpeed = r;
        return;
    }
    const float x = Spin(r.x), y = Spin(r.y);
    rotationSpeed = {x, y, Spin(r.z)};
}

void TweProjectileControl::Initialize() {
    if (auto* left = GetComponent<TweCountdownDestroy>()) {
        // A reused projectile can still carry the countdown of its last flight. It is switched off
        // before the removal is requested, so that it can't end the new flight.
        left->counting = false;
        Destroy(left);
    }
    homingTarget = nullptr;
    trail = weapon->trail;
    if (trail) {
        tr = GetComponent<TrailRenderer>();
        // Zero length drops the ribbon of the last flight, which would otherwise stretch from
        // there to the new launch point.
        if (TrailRenderer* ribbon = tr.get()) ribbon->time = 0;
    }
    DrawFlight();
    currentTime = 0;
    damagehit = breakhit = false;
    if (weapon->homing) HomingCheck(weapon->homingCheckInitialRange);
    if (TrailRenderer* ribbon = tr.get()) ribbon->emitting = true;
    DrawRotationSpeed();
    Spread();
}

void TweProjectileControl::Spread() {
    const TweWeapon& w = *weapon;
    const int n = w.burst ? w.bulletsPerBurst : w.bullets;
    const float s = w.burst && w.reverseSweep ? -1.0f : 1.0f;
    Vector3 offset;
    if (w.evenInnacuracy && n > 1) {
        // Five bullets, numbered 0 to 4, get -0.5, -0.25, 0, 0.25 and 0.5 of innacuracy, which is
        // thus the full width of the fan. The test for n > 1 also keeps the division from hitting
        // zero.
        const float at = static_cast<float>(bulletNum) / static_cast<float>(n - 1) - 0.5f;
        offset = w.innacuracy * (s * at);
    } else {
        // Halving gives the random spread the same full width as the even one: an innacuracy of 10
        // yields -5 to 5 degrees.
        const float x = Spin(w.innacuracy.x / 2), y = Spin(w.innacuracy.y / 2);
        offset = {x, y, Spin(w.innacuracy.z / 2)};
    }
    // Initialize is called from both OnEnable and Start. Starting from the aim point's rotation,
    // not the projectile's own, keeps repeated offsets from adding up.
    const Quaternion base = aimpoint ? aimpoint->rotation() : transform().rotation();
    transform().SetRotation(Quaternion::Euler(base.eulerAngles() + offset));
}

// Without a match homingTarget stays as it was; of several matches the last one in the returned
// order is kept.
void TweProjectileControl::HomingCheck(float range) {
    for (Collider* c : Physics::OverlapSphere(transform().position(), range))
        for (const std::string& tag : weapon->homingTags)
            if (c->gameObject().tag == tag) homingTarget = &c->gameObject();
}

// Returns the vertical correction that brings the projectile to projectileHeight over the nearest
// tagged ground. At height 1, a distance of 3 gives 2 down and a distance of 0.5 gives 0.5 up;
// without ground the correction is zero.
Vector3 TweProjectileControl::ProjectileStick() {
    const Transform& t = transform();
    // Points into hits_, so that buffer must not be refilled while ground is in use.
    const RaycastHit* ground = nullptr;
    hits_ = Physics::RaycastAll(t.position(), -t.up());
    for (const RaycastHit& hit : hits_)
        if (TweWeapon::HasTag(weapon->projectileStickTags, TagOf(hit)) &&
            (!ground || hit.distance < ground->distance))
            ground = &hit;
    if (!ground) return Vector3::zero();
    const float d = ground->distance, h = weapon->projectileHeight;
    if (d > h) return Vector3::down() * (d - h);
    if (d < h) return Vector3::up() * (h - d);
    return Vector3::zero();
}

void TweProjectileControl::Update() {
    if (!alive || !weapon) return;
    const TweWeapon& w = *weapon;
    const float dt = Time::deltaTime();
    Transform& t = transform();

    currentTime += dt;
    // The ribbon's time grows with the flight until it reaches trailTime.
    if (TrailRenderer* ribbon = tr.get()) ribbon->time = std::min(currentTime, w.trailTime);

    if (w.homing) {
        homingInterval += dt;
        homingGizmoFlash = false;
        // A new search is made only while there is no target, so a projectile doesn't switch from
        // one living target to another.
        if (!w.homingCheckInitialOnly && !homingTarget && homingInterval > w.homingCheckInterval) {
            currentHomingAcceleration = 0;
            HomingCheck(w.homingCheckIntervalRange);
            homingInterval = 0;
            homingGizmoFlash = true;
        }
    }

    life -= dt;
    if (life <= 0) {
        ProjectileDestory();
        FizzleLook();
        return;
    }

    speedForward += w.forwardAcceleration * dt;
    // The minimum is applied last and wins if the limits cross: with a minimum of 10 and a maximum
    // of 5 the speed is 10. std::clamp would be undefined there.
    if (w.limitSpeed) speedForward = std::max(std::min(speedForward, w.maxForwardSpeed), w.minForwardSpeed);

    // A drag of 0 keeps the whole spin, 1 leaves half and 2 a quarter, once per Update.
    rotationSpeed = rotationSpeed * std::exp2(-w.angularDrag);
    // x and y are drawn in their own statement because C++ doesn't fix the order in which call
    // arguments are evaluated; this keeps the random sequence the same everywhere.
    const float tx = Spin(w.angularTurbulance.x), ty = Spin(w.angularTurbulance.y);
    rotationSpeed = rotationSpeed + Vector3(tx, ty, Spin(w.angularTurbulance.z));

    futurePosition = t.position() + t.forward() * (speedForward * dt);
    futureRotation = Quaternion::Euler(t.eulerAngles() + rotationSpeed * dt);
    if (w.gravity != 0) futurePosition.y -= w.gravity * dt;
    if (stick) {
        rotationSpeed.x = 0;
        const Vector3 c = ProjectileStick();
        // Interpolation applies only a share of the correction: a projectileStickSpeed of 5 and a
        // frame of 0.02 s close a tenth of the gap. Otherwise it is closed at once.
        futurePosition = futurePosition + (w.interpolateStick ? c * (dt * w.projectileStickSpeed) : c);
    }
    if (GameObject* target = homingTarget.get()) {
        const Vector3 to = target->transform().position() - t.position();
        // On top of the target there is no direction to look in, so the rotation is left alone.
        if (to != Vector3::zero()) {
            const float f = Mathf::Clamp01(dt * (w.homingSpeed + currentHomingAcceleration));
            futureRotation = Quaternion::Slerp(futureRotation, Quaternion::LookRotation(to), f);
        }
        currentHomingAcceleration += w.homingAcceleration * dt;
    }

    newCollision();
    if (!alive) return;
    // Has to follow newCollision, since a bounce replaces both futurePosition and futureRotation.
    t.SetPositionAndRotation(futurePosition, futureRotation);
    if (speedForward < 0) {
        ProjectileDestory();
        FizzleLook();
    }
}

void TweProjectileControl::newCollision() {
    const TweWeapon& w = *weapon;
    Transform& t = transform();
    float a = Vector3::Distance(t.position(), futurePosition);
    // Each pass sweeps the travel still left in this frame, so a fast projectile can bounce
    // several times within it. The loop ends because every bounce uses up one of bounces, and a
    // hit with none left ends the flight.
    do {
        bouncehit = false;
        other = !other;
        Physics::SphereCastNonAlloc(t.position(), w.hitboxRadius, t.forward(), hits_, a);
        // Hits must be taken from near to far, as a break or bounce ends the pass and hides what
        // lies behind it. The stable sort keeps hits at equal distance in cast order.
        std::stable_sort(hits_.begin(), hits_.end(),
                         [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
        for (const RaycastHit& hit : hits_)
            if (hit.collider && ApplyRules(hit, a)) break;
        if (!alive) return;
    } while (a > 0 && w.bounce && bouncehit);
    bouncehit = false;
}

bool TweProjectileControl::ApplyRules(const RaycastHit& hit, float& distanceLeft) {
    const TweWeapon& w = *weapon;
    const std::string& tag = TagOf(hit);
    for (const std::string& damageTag : w.damageTags) {
        if (damageTag != tag) continue;
        // Must run before damagehit is set, because DamageLook returns once it is. The effects
        // thus show for the first damaging hit of a flight, while the damage itself is dealt on
        // later ones too.
        DamageLook(hit);
        damagehit = true;
        GameObject& target = hit.collider->gameObject();
        if (auto* stats = target.GetComponent<TweEnemyStatConrol>())
            stats->Hit(w.damage);
        else
            Log::Info(target.name +
                      " is tagged such that is taking damage, but has no enemyStatControl script");
        // Without breakOnHit the hit goes on to the break and bounce rules, since one tag may
        // stand in several lists.
        if (w.breakOnHit) {
            ProjectileDestory();
            breakhit = true;
            return true;
        }
    }
    // A distance of 0 means the sphere already touched the collider when the sweep began. Break
    // and bounce pass over such contacts, which also covers the surface a projectile has just
    // bounced off; damage doesn't.
    if (TweWeapon::HasTag(w.breakTags, tag) && !breakhit && hit.distance != 0) {
        BreakLook(hit);
        ProjectileDestory();
        breakhit = true;
        return true;
    }
    if (w.bounce && TweWeapon::HasTag(w.bounceTags, tag) && hit.distance != 0) {
        // With bounces at 2, two hits bounce and the third breaks the projectile, with the break
        // effects.
        if (bounces < 1) {
            BreakLook(hit);
            ProjectileDestory();
            breakhit = true;
        } else {
            Bounce(hit, distanceLeft);
        }
        return true;
    }
    return false;
}

void TweProjectileControl::Bounce(const RaycastHit& hit, float& distanceLeft) {
    const TweWeapon& w = *weapon;
    Transform& t = transform();
    // The sphere's centre rests one radius off the surface, so the next sweep doesn't start inside
    // it.
    const Vector3 at = hit.point + hit.normal * w.hitboxRadius;
    t.SetPosition(at);
    const Vector3 reflected = Vector3::Reflect(t.forward(), hit.normal);
    // The random turn may not take the projectile back through the surface.
    const float limit = 90 - Vector3::Angle(reflected, hit.normal);
    // A reflection 30 degrees off the normal leaves a limit of 60, so a random turn of 80 is cut
    // to 60; a grazing one, near 90 degrees, leaves almost nothing.
    const float x = std::clamp(Spin(w.randomBounceAngle.x), -limit, limit);
    const float y = std::clamp(Spin(w.randomBounceAngle.y), -limit, limit);
    const Quaternion turned = Quaternion::FromToRotation(t.forward(), reflected) * t.rotation();
    t.SetRotation(Quaternion::Euler(x, y, 0) * turned);
    futureRotation = t.rotation();
    // With 5 units to travel and the hit at 2, the remaining 3 are flown in the new direction.
    distanceLeft -= hit.distance;
    futurePosition = at + t.forward() * distanceLeft;
    speedForward *= std::exp2(-w.bounceFriction);
    if (TrailRenderer* ribbon = tr.get()) ribbon->AddPosition(at);
    BounceLook(hit);
    // Stays off for the rest of the flight; DrawFlight turns it on again at the next launch if the
    // weapon asks for it.
    if (w.stopStickOnBounce) stick = false;
    bouncehit = true;
    --bounces;
}

void TweProjectileControl::SetMeshVisible(bool visible) {
    if (auto* mesh = GetComponent<MeshRenderer>()) mesh->SetEnabled(visible);
}

void TweProjectileControl::ProjectileDestory() {
    if (!alive) return;
    TrailRenderer* ribbon = tr.get();
    ParticleSystem* particles = particleTrailRef.get();
    if (!ribbon && !particles) {
        alive = false;
        // The weapon refuses a projectile when it doesn't pool or when the id belongs to an
        // earlier pool; the object is then destroyed.
        if (!weapon->ReturnToPool(gameObject(), poolID)) Destroy(&gameObject());
        return;
    }
    SetMeshVisible(false);
    // The object stays active with its mesh hidden, so that the ribbon and particles already
    // emitted can fade out.
    if (ribbon) ribbon->emitting = false;
    if (particles) particles->Stop(true, ParticleSystemStopBehavior::StopEmitting);
    auto* countdown = gameObject().AddComponent<TweCountdownDestroy>();
    if (ribbon && particles)
        countdown->BeginCountdown(ribbon->time, poolID, weapon, particles);
    else if (ribbon)
        countdown->BeginCountdown(ribbon->time, poolID, weapon);
    else
        countdown->BeginCountdown(poolID, weapon, particles);
    // Stops Update during the fade: no more movement, hits or ageing.
    alive = false;
}

namespace {

// Sound at the projectile, particle effect at the point facing `facing`, spawned object at the
// point with the projectile's rotation.
void Look(const std::shared_ptr<AudioClip>& sound, const std::string& particle, const std::string& spawn,
          const Transform& projectile, Vector3 at, Quaternion facing) {
    if (sound) AudioSource::PlayClipAtPoint(sound, projectile.position());
    Create(particle, at, facing);
    Create(spawn, at, projectile.rotation());
}

} // namespace

void TweProjectileControl::DamageLook(const RaycastHit& hit) {
    if (damagehit) return;
    const TweWeapon& w = *weapon;
    Look(w.damageSound, w.damageParticle, w.damageSpawn, transform(), hit.point,
         Quaternion::LookRotation(hit.normal));
}

void TweProjectileControl::BreakLook(const RaycastHit& hit) {
    const TweWeapon& w = *weapon;
    Look(w.breakSound, w.breakParticle, w.breakSpawn, transform(), hit.point,
         Quaternion::LookRotation(hit.normal));
}

void TweProjectileControl::BounceLook(const RaycastHit& hit) {
    const TweWeapon& w = *weapon;
    Look(w.bounceSound, w.bounceParticle, w.bounceSpawn, transform(), hit.point,
         Quaternion::LookRotation(hit.normal));
}

void TweProjectileControl::FizzleLook() {
    const TweWeapon& w = *weapon;
    Look(w.fizzleSound, w.fizzleParticle, w.fizzleSpawn, transform(), transform().position(),
         transform().rotation());
}

} // namespace game
