/*
 * Shows and hides the duel's needle bar, halts its animation and rates the place where the needle
 * stands. The bar offers itself to the game manager in Awake and stays hidden from Start until it
 * is activated. Stopping only disables the animator, so the needle can still be read by
 * NeedleAngle, whose result is what HitSpeed expects.
 */
#include "game/ui/DamageIndicator.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/level/GameManager.h"

namespace game {

using namespace engine;

void DamageIndicator::Reflect(TypeBuilder<DamageIndicator>& t) {
    t.Field("backgroundBar", &DamageIndicator::backgroundBar)
        .Field("indicator", &DamageIndicator::indicator)
        .Field("indicatorAnimator", &DamageIndicator::indicatorAnimator)
        .Method("HideDamageIndicator", &DamageIndicator::HideDamageIndicator)
        .Method("ActivateDamageIndicator", &DamageIndicator::ActivateDamageIndicator)
        .Method("StopPlaying", &DamageIndicator::StopPlaying)
        .Method("StartPlaying", &DamageIndicator::StartPlaying);
}

void DamageIndicator::Awake() {
    // The level is made from the resources after the game manager, so it cannot point at it.
    if (GameManager* gm = FindObjectOfType<GameManager>(); gm && !gm->damageIndicator)
        gm->damageIndicator = this;
}

void DamageIndicator::Start() {
    HideDamageIndicator();
}

void DamageIndicator::Show(bool shown) {
    for (GameObject* part : {backgroundBar.get(), indicator.get()})
        if (part) part->SetActive(shown);
}

void DamageIndicator::HideDamageIndicator() {
    Show(false);
}

void DamageIndicator::ActivateDamageIndicator() {
    Show(true);
}

void DamageIndicator::StopPlaying() {
    if (Animator* a = indicatorAnimator.get()) a->SetEnabled(false);
}

void DamageIndicator::StartPlaying() {
    if (Animator* a = indicatorAnimator.get()) a->SetEnabled(true);
}

float DamageIndicator::NeedleAngle() const {
    const GameObject* needle = indicator.get();
    if (!needle) return 0;
    // fmod keeps the sign of its input: -30 stays -30 here and becomes 330 below.
    float angle = std::fmod(needle->transform().localEulerAngles().y, 360.0f);
    if (angle < 0) angle += 360;
    // Read back from a rotation the angle carries float noise: a needle set at 45 is at 45.
    return std::round(angle * 1000) / 1000;
}

// The fast zone straddles 0, hence two tests joined by "or": 30 and 330 both give 50, as do the
// bounds 45 and 315, while 90 gives 40. The angle must already lie in 0 to 360, since -90 would
// pass as fast.
int DamageIndicator::HitSpeed(float needleAngle) {
    return needleAngle <= 45 || needleAngle >= 315 ? 50 : 40;
}

} // namespace game
