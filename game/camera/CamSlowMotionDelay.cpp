/*
 * Runs two kinds of slow motion as coroutines that write the global time scale. Each start stops
 * the routine before it, so one at most is in charge. SlowMotionEffect also raises the root's
 * slowMotionEffect flag, which makes StartSlowMotionDelayNew give way, while the delayed kind
 * leaves the flag alone.
 */
#include "game/camera/CamSlowMotionDelay.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/data/ZunoPrefab.h"

namespace game {

using namespace engine;

namespace {
constexpr float kEffectTimeScale = 0.3f;
} // namespace

void CamSlowMotionDelay::Reflect(engine::TypeBuilder<CamSlowMotionDelay>& t) {
    t.Field("slowMotionTimeScale", &CamSlowMotionDelay::slowMotionTimeScale)
        .Field("_zunoPrefab", &CamSlowMotionDelay::_zunoPrefab)
        .Method("StartSlowMotionDelay", &CamSlowMotionDelay::StartSlowMotionDelay)
        .Method("StartSlowMotionDelayNew", &CamSlowMotionDelay::StartSlowMotionDelayNew)
        .Method("SlowMotionEffect", &CamSlowMotionDelay::SlowMotionEffect)
        .Method("EndMotionEffect", &CamSlowMotionDelay::EndMotionEffect);
}

void CamSlowMotionDelay::MarkEffect(bool running) {
    if (ZunoPrefab* root = FindOnce(_zunoPrefab)) root->slowMotionEffect = running;
}

void CamSlowMotionDelay::StartSlowMotionDelayNew(float duration) {
    ZunoPrefab* root = FindOnce(_zunoPrefab);
    // A running effect wins: the request is dropped, not queued.
    if (root && root->slowMotionEffect) return;
    StopAllCoroutines();
    StartCoroutine(DelayedSlowMotion(duration));
}

void CamSlowMotionDelay::SlowMotionEffect(float duration) {
    StopAllCoroutines();
    StartCoroutine(SlowMotionRoutine(duration));
}

// A stopped routine never reaches its own last lines, so the flag and the time scale are restored
// here.
void CamSlowMotionDelay::EndMotionEffect() {
    StopAllCoroutines();
    MarkEffect(false);
    Time::SetTimeScale(1);
}

Routine CamSlowMotionDelay::DelayedSlowMotion(float duration) {
    Time::SetTimeScale(slowMotionTimeScale);
    // Real time is needed because game time is slowed too: at a scale of 0.2, one game second
    // would take five real ones.
    const float start = Time::realtimeSinceStartup();
    while (Time::realtimeSinceStartup() < start + duration) co_await NextFrame{};
    Time::SetTimeScale(1);
}

// A pause (time scale 0) starts the full duration again; anything setting the scale back to exactly
// 1 meanwhile is overruled on the next frame.
Routine CamSlowMotionDelay::SlowMotionRoutine(float duration) {
    // Set before the first wait, so a delayed request later in the same frame already sees it.
    MarkEffect(true);
    Time::SetTimeScale(kEffectTimeScale);
    float start = Time::realtimeSinceStartup();
    while (Time::realtimeSinceStartup() < start + duration) {
        co_await NextFrame{};
        if (Time::timeScale() == 0)
            start = Time::realtimeSinceStartup();
        else if (Time::timeScale() == 1)
            Time::SetTimeScale(kEffectTimeScale);
    }
    Time::SetTimeScale(1);
    MarkEffect(false);
}

} // namespace game
