#include "game/weapons/TwePlayerCombat.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/weapons/TweCameraControl.h"
#include "game/weapons/TweWeapon.h"

namespace game {

using namespace engine;

void TwePlayerCombat::Reflect(TypeBuilder<TwePlayerCombat>& t) {
    t.Field("weapon", &TwePlayerCombat::weapon)
        .Field("aimPoint", &TwePlayerCombat::aimPoint)
        .Field("shotTimer", &TwePlayerCombat::shotTimer)
        .Field("isFiring", &TwePlayerCombat::isFiring)
        .Field("Camera", &TwePlayerCombat::Camera)
        .Field("cc", &TwePlayerCombat::cc);
}

void TwePlayerCombat::Start() {
    if (GameObject* camera = Camera.get()) cc = camera->GetComponent<TweCameraControl>();
    if (weapon && weapon->usePool) weapon->CreatePool();
}

void TwePlayerCombat::Update() {
    if (Input::GetButtonDown("Fire1")) isFiring = true;
    if (Input::GetButtonUp("Fire1")) isFiring = false;
    if (weapon && Input::GetButtonDown("Jump")) weapon->CreatePool();
    // A finger held on the screen fires as the held button does.
    const bool firing = isFiring || Input::touchCount() > 0;
    if (firing && shotTimer <= 0 && weapon) {
        if (Transform* at = aimPoint.get()) {
            weapon->FireWeapon(*at, cc.get());
            shotTimer = weapon->fireRate;
        }
    }
    if (shotTimer > 0) shotTimer -= Time::deltaTime();
}

} // namespace game
