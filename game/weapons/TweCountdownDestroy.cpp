/*
 * Runs two timers side by side, one for the ribbon and one for the particles, and lets the object
 * go when both are spent. A BeginCountdown overload starts the count, and Update does nothing
 * until then.
 */
#include "game/weapons/TweCountdownDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/TrailRenderer.h"
#include "game/weapons/TweWeapon.h"

namespace game {

using namespace engine;

void TweCountdownDestroy::Reflect(TypeBuilder<TweCountdownDestroy>& t) {
    t.Field("timer", &TweCountdownDestroy::timer)
        .Field("particleTimer", &TweCountdownDestroy::particleTimer)
        .Field("counting", &TweCountdownDestroy::counting)
        .Field("poolID", &TweCountdownDestroy::poolID)
        .Field("weapon", &TweCountdownDestroy::weapon)
        .Field("pt", &TweCountdownDestroy::pt)
        .Field("usingTrail", &TweCountdownDestroy::usingTrail)
        .Field("clear", &TweCountdownDestroy::clear);
}

void TweCountdownDestroy::BeginCountdown(float time, int id, std::shared_ptr<TweWeapon> input) {
    timer = time;
    poolID = id;
    weapon = std::move(input);
    counting = true;
    usingTrail = true;
}

// The particle wait is the longest lifetime a particle can start with, or 0 without a particle
// system.
void TweCountdownDestroy::BeginCountdown(float time, int id, std::shared_ptr<TweWeapon> input,
                                         ParticleSystem* ps) {
    BeginCountdown(time, id, std::move(input));
    pt = ps;
    particleTimer = ps ? ps->main.startLifetime.constantMax : 0;
}

// For a projectile without a ribbon: usingTrail is cleared after the shared call, which sets it to
// true.
void TweCountdownDestroy::BeginCountdown(int id, std::shared_ptr<TweWeapon> input, ParticleSystem* ps) {
    BeginCountdown(0, id, std::move(input), ps);
    usingTrail = false;
}

void TweCountdownDestroy::Update() {
    if (!counting) return;
    const float dt = Time::deltaTime();
    timer -= dt;
    particleTimer -= dt;
    // The ribbon is cleared once, when its own time is up, even if particles remain. With a timer
    // of 0.5 and a particleTimer of 1.2, it clears at 0.5 and the object is let go at 1.2.
    if (timer <= 0 && usingTrail && !clear) {
        if (auto* ribbon = GetComponent<TrailRenderer>()) ribbon->Clear();
        clear = true;
    }
    if (timer > 0 || particleTimer > 0) return;
    counting = false;
    // When the pool takes the object back, only this component goes, so the projectile can be used
    // again. If the pool refuses it or there is no weapon, the whole object is destroyed below.
    if (weapon && weapon->ReturnToPool(gameObject(), poolID)) {
        Destroy(this);
        return;
    }
    if (weapon && weapon->usePool && poolID == 0)
        Log::Error("Weapon is using pool but poolID is not being given to CountdownDestroy make sure you are "
                   "using the correct BeginCountdown overload. This error gets thrown because a Projectile "
                   "had a poolID of zero");
    Destroy(&gameObject());
}

} // namespace game
