#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeIdentity.h"

namespace engine {
class Animator;
}

namespace game {

// The damage bar of a duel round: a needle swings under its own animation until the player stops
// it; where it stops sets how hard the round's hits land.
class DamageIndicator : public engine::Component {
public:
    engine::Ref<engine::GameObject> backgroundBar;
    engine::Ref<engine::GameObject> indicator;
    engine::Ref<engine::Animator> indicatorAnimator;

    // A bar the level brings is the running duel's bar, unless the level scene named one itself.
    void Awake() override;
    void Start() override;

    void HideDamageIndicator();
    void ActivateDamageIndicator();
    void StopPlaying();
    void StartPlaying();

    // The needle's turn about the vertical axis relative to the bar, from 0 up to 360 degrees.
    float NeedleAngle() const;
    // Within 45 degrees of the bar's centre, bounds included, the hits are fast.
    static int HitSpeed(float needleAngle);

    static void Reflect(engine::TypeBuilder<DamageIndicator>& t);

private:
    void Show(bool shown);
};

} // namespace game
