/*
 * Runs the sink as one coroutine that waits out the delay, checks for a reference object, then
 * places its own object once a frame until the blend reaches 1.
 */
#include "game/scenery/Flicker.h"

#include "engine/reflect/TypeBuilder.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {

using namespace engine;

namespace {
constexpr float kSinkDepth = -3, kSinkRate = 0.25f;
} // namespace

void Flicker::Reflect(TypeBuilder<Flicker>& t) {
    t.Field("GFX", &Flicker::GFX).Method("FlickerCoroutine", &Flicker::FlickerCoroutine);
}

Routine Flicker::FlickerCoroutine(float delay) {
    co_await Seconds{delay};
    GameObject* reference = GFX.empty() ? nullptr : GFX.front().get();
    if (!reference) {
        Log::Warning("Flicker on '" + gameObject().name + "' has no reference object to sink from");
        co_return;
    }
    Vector3 p = reference->transform().position();
    // The end point is fixed here, after the delay; a reference that moves later shifts only the
    // start of the blend.
    const Vector3 m{p.x, kSinkDepth, p.z};
    float t = 0;
    while (t < 1) {
        t += kSinkRate * Time::deltaTime();
        // The reference object may go meanwhile; the sink goes on from where it was last.
        if (GameObject* r = GFX.front().get()) p = r->transform().position();
        // Without the cap a last step to t = 1.01 would overshoot the end point.
        transform().SetPosition(p + (m - p) * std::min(t, 1.0f));
        co_await NextFrame{};
    }
    gameObject().SetActive(false);
}

} // namespace game
