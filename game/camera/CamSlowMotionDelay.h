#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeIdentity.h"

namespace game {

class ZunoPrefab;

// Slow motion: slows the game clock for a while measured in real time, so a slowed game lasts as
// long on the wall clock as it was asked to. While the effect runs it owns the time scale.
class CamSlowMotionDelay : public engine::Component {
public:
    float slowMotionTimeScale = 0.2f;
    engine::Ref<ZunoPrefab> _zunoPrefab;

    // Kept for the player's smash, falls and end poses, which ask for it; it changes nothing.
    void StartSlowMotionDelay(float) {}
    void StartSlowMotionDelayNew(float duration);
    void SlowMotionEffect(float duration);
    void EndMotionEffect();

    static void Reflect(engine::TypeBuilder<CamSlowMotionDelay>& t);

private:
    engine::Routine DelayedSlowMotion(float duration);
    engine::Routine SlowMotionRoutine(float duration);
    void MarkEffect(bool running);
};

} // namespace game
