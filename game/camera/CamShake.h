#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/AnimationCurve.h"

namespace game {

// Shakes its node along three authored curves, one per axis. The curves are sampled over
// [0, _time) in steps of the frame time over _time, so a shake lasts about _time squared seconds.
class CamShake : public engine::Component {
public:
    engine::AnimationCurve camShakeY;
    engine::AnimationCurve camShakeX;
    engine::AnimationCurve camShakeZ;
    bool randomize = false;
    float _time = 0;

    // The stage events' shake: it only remembers the length, the node stays where it is.
    void Shake(float, bool, float timme) { _time = timme; }
    void ShakeNew(float intensity, bool shakeY, float timme);
    // -1 or +1, even odds.
    static float getRandomValue();

    static void Reflect(engine::TypeBuilder<CamShake>& t);

private:
    engine::Routine ShakeRoutine(float scale, bool shakeY);
};

} // namespace game
