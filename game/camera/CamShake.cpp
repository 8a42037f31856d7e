/*
 * Moves the node's local position along the curves, one step per frame, in a coroutine that
 * ShakeNew starts. The routine reads the shared _time on each pass, so a Shake call in between
 * changes the running shake's length too.
 */
#include "game/camera/CamShake.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

using namespace engine;

void CamShake::Reflect(engine::TypeBuilder<CamShake>& t) {
    t.Field("camShakeY", &CamShake::camShakeY)
        .Field("camShakeX", &CamShake::camShakeX)
        .Field("camShakeZ", &CamShake::camShakeZ)
        .Field("randomize", &CamShake::randomize)
        .Field("_time", &CamShake::_time)
        .Method("Shake", &CamShake::Shake)
        .Method("ShakeNew", &CamShake::ShakeNew);
}

float CamShake::getRandomValue() {
    constexpr float kSigns[] = {-1, 1};
    return kSigns[Random::Range(0, 2)];
}

void CamShake::ShakeNew(float intensity, bool shakeY, float timme) {
    _time = timme;
    StartCoroutine(ShakeRoutine(intensity, shakeY));
}

Routine CamShake::ShakeRoutine(float scale, bool shakeY) {
    Vector3 sign{getRandomValue(), getRandomValue(), getRandomValue()};
    if (shakeY)
        sign.x = sign.z = 0;
    else
        sign.y = 0;
    // Without randomize the signs chosen above are dropped, and shakeY no longer limits the axes.
    if (!randomize) sign = Vector3::one();
    // A _time of 0 skips the loop, so the division below is never reached.
    for (float t = 0; t < _time;) {
        transform().SetLocalPosition(
            Vector3::Scale({camShakeX.Evaluate(t), camShakeY.Evaluate(t), camShakeZ.Evaluate(t)}, sign) *
            scale);
        co_await NextFrame{};
        t += Time::deltaTime() / _time;
    }
    // The rest pose is the local origin, so any other offset belongs on a parent node.
    transform().SetLocalPosition(Vector3::zero());
}

} // namespace game
