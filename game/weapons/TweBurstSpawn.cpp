/*
 * Counts down in Update, then shakes, shows the shot's look and launches one projectile at this
 * object's transform. Initialize hands it the delay, a share in the weapon and the projectile's
 * number.
 */
#include "game/weapons/TweBurstSpawn.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/weapons/TweWeapon.h"

namespace game {

using namespace engine;

void TweBurstSpawn::Reflect(TypeBuilder<TweBurstSpawn>& t) {
    t.Field("burstTime", &TweBurstSpawn::burstTime)
        .Field("weapon", &TweBurstSpawn::weapon)
        .Field("bulletNum", &TweBurstSpawn::bulletNum);
}

TweBurstSpawn* TweBurstSpawn::Initialize(float bt, std::shared_ptr<TweWeapon> w, int bn) {
    burstTime = bt;
    weapon = std::move(w);
    bulletNum = bn;
    return this;
}

void TweBurstSpawn::Update() {
    // Keeps the shot from firing again while the removal is pending.
    if (destroyRequested()) return;
    burstTime -= Time::deltaTime();
    if (burstTime > 0) return;
    if (weapon) {
        weapon->ScreenShake();
        weapon->FireLook(transform());
        weapon->Launch(transform(), bulletNum);
    }
    // Removes only this component, even when no weapon was set; the aim point's object stays.
    Destroy(this);
}

} // namespace game
