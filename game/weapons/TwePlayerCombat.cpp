/*
 * Fires the weapon for as long as the fire button or a finger is held. Start fetches the camera's
 * shake control and builds the pool of a pooled weapon. Update sorts out presses that began on the
 * HUD, then fires once shotTimer has run out and reloads it from fireRate.
 */
#include "game/weapons/TwePlayerCombat.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputWorld.h"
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
    // A press that went down on the HUD (its MENU button) is the HUD's, not a shot.
    const InputWorld* input = InputWorld::Current();
    auto onHud = [input](int finger) { return input && input->StartedOverUI(finger); };
    // Only a mouse press is checked against the HUD; Fire1 from another device starts firing
    // regardless. The state then holds until release, so dragging onto the HUD does not stop it.
    if (Input::GetButtonDown("Fire1") && !(Input::GetMouseButtonDown(0) && onHud(-1))) isFiring = true;
    if (Input::GetButtonUp("Fire1")) isFiring = false;
    if (weapon && Input::GetButtonDown("Jump")) weapon->CreatePool();
    // A finger held on the screen fires as the held button does.
    bool fingerFires = false;
    for (int i = 0; i < Input::touchCount(); ++i)
        fingerFires = fingerFires || !onHud(Input::GetTouch(i).fingerId);
    const bool firing = isFiring || fingerFires;
    if (firing && shotTimer <= 0 && weapon) {
        if (Transform* at = aimPoint.get()) {
            weapon->FireWeapon(*at, cc.get());
            shotTimer = weapon->fireRate;
        }
    }
    // Counting down after the shot charges this frame's time to the new wait: a fireRate of 0.2 at
    // 0.05 per frame fires about every fourth frame.
    if (shotTimer > 0) shotTimer -= Time::deltaTime();
}

} // namespace game
