/*
 * Builds, pools and fires the projectiles of a weapon. FireWeapon launches them directly or, for a
 * burst, adds TweBurstSpawn components to the aim point's object. Launch takes a projectile from
 * the queue, or a new one without pooling, poses it and activates it, which starts its flight. A
 * spent projectile comes back through ReturnToPool, which accepts it only if its id equals the
 * weapon's poolID, so leftovers of a replaced pool don't get into the new one. The weapon must be
 * owned by a shared_ptr, because it hands shared_from_this() to projectiles and burst spawners.
 */
#include "game/weapons/TweWeapon.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/content/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/ReadContext.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/weapons/TweBurstSpawn.h"
#include "game/weapons/TweCameraControl.h"
#include "game/weapons/TweProjectileControl.h"

namespace game {

using namespace engine;

// The fields marked ContentKind::Template hold names that are later passed to Resources::Load, not
// the loaded objects.
void TweWeapon::Reflect(TypeBuilder<TweWeapon>& t) {
    t.Field("openTab", &TweWeapon::openTab)
        .Field("weaponName", &TweWeapon::weaponName)
        .Field("selfTag", &TweWeapon::selfTag)
        .Field("layer", &TweWeapon::layer)
        .Field("bullets", &TweWeapon::bullets)
        .Field("burst", &TweWeapon::burst)
        .Field("burstDelay", &TweWeapon::burstDelay)
        .Field("bulletsPerBurst", &TweWeapon::bulletsPerBurst)
        .Field("fireRate", &TweWeapon::fireRate)
        .Field("damage", &TweWeapon::damage)
        .Field("breakOnHit", &TweWeapon::breakOnHit)
        .Field("lifetime", &TweWeapon::lifetime)
        .Field("innacuracy", &TweWeapon::innacuracy)
        .Field("evenInnacuracy", &TweWeapon::evenInnacuracy)
        .Field("reverseSweep", &TweWeapon::reverseSweep)
        .Field("randomVelocityMultiplier", &TweWeapon::randomVelocityMultiplier)
        .Field("bounce", &TweWeapon::bounce)
        .Field("stopStickOnBounce", &TweWeapon::stopStickOnBounce)
        .Field("bounces", &TweWeapon::bounces)
        .Field("bounceFriction", &TweWeapon::bounceFriction)
        .Field("randomBounceAngle", &TweWeapon::randomBounceAngle)
        .Field("bounceTags", &TweWeapon::bounceTags)
        .Field("bounceSound", &TweWeapon::bounceSound)
        .Field("bounceParticle", &TweWeapon::bounceParticle, ContentKind::Template)
        .Field("bounceSpawn", &TweWeapon::bounceSpawn, ContentKind::Template)
        .Field("damageTags", &TweWeapon::damageTags)
        .Field("damageSound", &TweWeapon::damageSound)
        .Field("damageParticle", &TweWeapon::damageParticle, ContentKind::Template)
        .Field("damageSpawn", &TweWeapon::damageSpawn, ContentKind::Template)
        .Field("breakTags", &TweWeapon::breakTags)
        .Field("breakSound", &TweWeapon::breakSound)
        .Field("breakParticle", &TweWeapon::breakParticle, ContentKind::Template)
        .Field("breakSpawn", &TweWeapon::breakSpawn, ContentKind::Template)
        .Field("fizzleParticle", &TweWeapon::fizzleParticle, ContentKind::Template)
        .Field("fizzleSpawn", &TweWeapon::fizzleSpawn, ContentKind::Template)
        .Field("fizzleSound", &TweWeapon::fizzleSound)
        .Field("homing", &TweWeapon::homing)
        .Field("homingTags", &TweWeapon::homingTags)
        .Field("homingCheckInterval", &TweWeapon::homingCheckInterval)
        .Field("homingCheckInitialOnly", &TweWeapon::homingCheckInitialOnly)
        .Field("homingCheckInitialRange", &TweWeapon::homingCheckInitialRange)
        .Field("homingCheckIntervalRange", &TweWeapon::homingCheckIntervalRange)
        .Field("homingSpeed", &TweWeapon::homingSpeed)
        .Field("homingAcceleration", &TweWeapon::homingAcceleration)
        .Field("showHomingGizmo", &TweWeapon::showHomingGizmo)
        .Field("fireSound", &TweWeapon::fireSound)
        .Field("fireParticle", &TweWeapon::fireParticle, ContentKind::Template)
        .Field("screenShake", &TweWeapon::screenShake)
        .Field("projectileMesh", &TweWeapon::projectileMesh)
        .Field("projectileScale", &TweWeapon::projectileScale)
        .Field("hitboxRadius", &TweWeapon::hitboxRadius)
        .Field("showCollisionDebug", &TweWeapon::showCollisionDebug)
        .Field("material", &TweWeapon::material)
        .Field("receiveShadows", &TweWeapon::receiveShadows)
        .Field("trail", &TweWeapon::trail)
        .Field("particleTrail", &TweWeapon::particleTrail, ContentKind::Template)
        .Field("trailMaterial", &TweWeapon::trailMaterial)
        .Field("trailTime", &TweWeapon::trailTime)
        .Field("trailMinVertexDistance", &TweWeapon::trailMinVertexDistance)
        .Field("trailAutodestruct", &TweWeapon::trailAutodestruct)
        .Field("trailEmitting", &TweWeapon::trailEmitting)
        .Field("trailWidthCurve", &TweWeapon::trailWidthCurve)
        .Field("trailColorGradient", &TweWeapon::trailColorGradient)
        .Field("trailAlignment", &TweWeapon::trailAlignment)
        .Field("trailTextureMode", &TweWeapon::trailTextureMode)
        .Field("initalForwardSpeed", &TweWeapon::initalForwardSpeed)
        .Field("limitSpeed", &TweWeapon::limitSpeed)
        .Field("maxForwardSpeed", &TweWeapon::maxForwardSpeed)
        .Field("minForwardSpeed", &TweWeapon::minForwardSpeed)
        .Field("forwardAcceleration", &TweWeapon::forwardAcceleration)
        .Field("rotationSpeed", &TweWeapon::rotationSpeed)
        .Field("randomRotationSpeed", &TweWeapon::randomRotationSpeed)
        .Field("angularDrag", &TweWeapon::angularDrag)
        .Field("angularTurbulance", &TweWeapon::angularTurbulance)
        .Field("gravity", &TweWeapon::gravity)
        .Field("destoryOnZeroSpeed", &TweWeapon::destoryOnZeroSpeed)
        .Field("projectileStick", &TweWeapon::projectileStick)
        .Field("interpolateStick", &TweWeapon::interpolateStick)
        .Field("projectileStickTags", &TweWeapon::projectileStickTags)
        .Field("projectileHeight", &TweWeapon::projectileHeight)
        .Field("projectileStickSpeed", &TweWeapon::projectileStickSpeed)
        .Field("usePool", &TweWeapon::usePool)
        .Field("poolSize", &TweWeapon::poolSize)
        .Field("autoExpansion", &TweWeapon::autoExpansion)
        .Field("poolID", &TweWeapon::poolID);
}

void TweWeapon::AfterLoad(ReadContext& ctx) {
    // Checked only for a pooling weapon; others keep the value they were loaded with.
    if (usePool && autoExpansion < 1) {
        ReadContext::Scope s(ctx, "autoExpansion");
        ctx.Warning("a pooling weapon must add at least one projectile when its pool runs dry; using 1");
        autoExpansion = 1;
    }
    // A projectile's own poolID defaults to 0, which lies outside this range, so one that
    // Projectile didn't stamp can't match a loaded weapon.
    if (poolID < 1 || poolID > kMaxPoolID) {
        ReadContext::Scope s(ctx, "poolID");
        ctx.Warning("the pool generation runs from 1 to 1000000; using 1");
        poolID = 1;
    }
}

GameObject* TweWeapon::Projectile() {
    GameObject* go = GameObject::Create(weaponName + " Projectile");
    // Kept inactive while it is put together, because enabling it starts the flight, and the
    // control needs its weapon, aim point and bullet number by then.
    go->SetActive(false);
    if (!selfTag.empty()) go->tag = selfTag;
    go->SetLayer(layer);
    ParticleSystem* particles = nullptr;
    // The copy becomes a child and so travels with the projectile. If it has no ParticleSystem,
    // particles stays null and the projectile doesn't wait for it to fade.
    if (!particleTrail.empty())
        if (GameObject* copy = Instantiate(Resources::Load(particleTrail), &go->transform()))
            particles = copy->GetComponent<ParticleSystem>();
    go->AddComponent<MeshFilter>()->SetMesh(projectileMesh);
    auto* renderer = go->AddComponent<MeshRenderer>();
    if (material) renderer->SetSharedMaterial(material);
    renderer->receiveShadows = receiveShadows;
    go->transform().SetLocalScale(projectileScale);
    if (trail) {
        auto* tr = go->AddComponent<TrailRenderer>();
        if (trailMaterial) tr->SetSharedMaterial(trailMaterial);
        // Starts without length; the projectile's Update raises it as the flight goes on.
        tr->time = 0;
        tr->minVertexDistance = trailMinVertexDistance;
        tr->autodestruct = trailAutodestruct;
        tr->emitting = trailEmitting;
        tr->widthCurve = trailWidthCurve;
        tr->colorGradient = trailColorGradient;
        tr->alignment = trailAlignment;
        tr->textureMode = trailTextureMode;
    }
    go->transform().SetPosition(Vector3::zero());
    auto* control = go->AddComponent<TweProjectileControl>();
    // Shared ownership keeps the settings alive for projectiles still in flight, even after the
    // other holders have let go of the weapon.
    control->weapon = shared_from_this();
    control->poolID = poolID;
    control->particleTrailRef = particles;
    return go;
}

void TweWeapon::CreatePool() {
    DeletePool();
    // The id must be settled before AddToPool, since Projectile stamps the current one on each new
    // object.
    AdvancePoolID();
    AddToPool(poolSize);
}

void TweWeapon::AddToPool(int input) {
    for (int i = 0; i < input; ++i) objectPool.emplace_back(Projectile());
}

// Destroys only the projectiles waiting in the queue. Those in flight were taken out by
// TakeProjectile; once the id has moved on, ReturnToPool turns them away and they are destroyed
// when their flight ends.
void TweWeapon::DeletePool() {
    for (auto& p : objectPool)
        if (GameObject* go = p.get()) Destroy(go);
    objectPool.clear();
    AdvancePoolID();
}

void TweWeapon::ScreenShake() {
    if (TweCameraControl* cc = cameraControlRefernece.get()) cc->ScreenShake(screenShake);
}

void TweWeapon::OnInspectorChange() {
    // Pooled projectiles carry the mesh, material, scale and trail settings they were built with,
    // so an edit reaches them only by building the pool anew.
    if (usePool)
        CreatePool();
    else if (!objectPool.empty())
        DeletePool();
}

GameObject* TweWeapon::TakeProjectile() {
    if (!usePool) return Projectile();
    // A projectile destroyed with its scene leaves a dead entry behind; it is passed over.
    while (true) {
        // A dry pool is refilled on demand; if it is still empty afterwards the result is null,
        // and Launch fires nothing.
        if (objectPool.empty()) AddToPool();
        if (objectPool.empty()) return nullptr;
        GameObject* go = objectPool.front().get();
        // The entry leaves the queue even if its object is gone, so the loop always moves on.
        // Taking from the front and returning to the back reuses the longest-resting projectile
        // first.
        objectPool.pop_front();
        if (go && !go->destroyRequested()) return go;
    }
}

void TweWeapon::Launch(Transform& aimpoint, int bulletNum) {
    GameObject* go = TakeProjectile();
    if (!go) return;
    go->transform().SetPositionAndRotation(aimpoint.position(), aimpoint.rotation());
    if (auto* control = go->GetComponent<TweProjectileControl>()) {
        control->aimpoint = &aimpoint;
        control->bulletNum = bulletNum;
    }
    // Has to come last: OnEnable calls Initialize, which reads aimpoint and bulletNum for the
    // spread and the position for the first homing search.
    go->SetActive(true);
}

// False leaves the projectile with the caller, who must dispose of it. One stamped 4, for example,
// is refused by a weapon whose poolID is now 6.
bool TweWeapon::ReturnToPool(GameObject& projectile, int id) {
    if (!usePool || id != poolID) return false;
    objectPool.emplace_back(&projectile);
    projectile.SetActive(false);
    return true;
}

void TweWeapon::FireLook(const Transform& at) {
    if (fireSound) AudioSource::PlayClipAtPoint(fireSound, at.position());
    if (!fireParticle.empty()) Instantiate(Resources::Load(fireParticle), at.position(), at.rotation());
}

float TweWeapon::FireWeapon(Transform& aimpoint, TweCameraControl* cc) {
    // A null argument keeps the camera control from an earlier shot, so shaking still works.
    if (cc) cameraControlRefernece = cc;
    // These are played once per call, however many bullets are fired; a burst skips them here.
    if (!burst) {
        FireLook(aimpoint);
        ScreenShake();
    }
    for (int i = 0; i < bullets; ++i) {
        if (burst) {
            // With 2 bullets, 3 per burst and a burstDelay of 0.1, six spawners are added: two
            // sets with delays 0, 0.1 and 0.2 and numbers 0 to 2.
            for (int b = 0; b < bulletsPerBurst; ++b)
                aimpoint.gameObject().AddComponent<TweBurstSpawn>()->Initialize(
                    burstDelay * static_cast<float>(b), shared_from_this(), b);
        } else {
            Launch(aimpoint, i);
        }
    }
    // Returned for bursts too, although no shake was started here for them.
    return screenShake;
}

// Tags must match exactly, including case; an empty list matches nothing, which turns the rule
// off.
bool TweWeapon::HasTag(const std::vector<std::string>& tags, const std::string& tag) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

} // namespace game
