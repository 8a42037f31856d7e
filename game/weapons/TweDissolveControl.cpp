/*
 * Turns the time since the effect began into a fraction of its full length and writes it to the
 * particle material each frame. Start finds the renderer and the length that Update divides by.
 */
#include "game/weapons/TweDissolveControl.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

using namespace engine;

void TweDissolveControl::Reflect(TypeBuilder<TweDissolveControl>& t) {
    t.Field("psr", &TweDissolveControl::psr)
        .Field("ps", &TweDissolveControl::ps)
        .Field("maxTime", &TweDissolveControl::maxTime)
        .Field("timer", &TweDissolveControl::timer)
        .Field("currentTime", &TweDissolveControl::currentTime);
}

void TweDissolveControl::Start() {
    psr = GetComponent<ParticleSystemRenderer>();
    ps = GetComponent<ParticleSystem>();
    // The start delay counts too: a lifetime of 2 and a delay of 0.5 give 2.5, so the fraction is
    // 0.5 after 1.25 seconds.
    if (ParticleSystem* effect = ps.get())
        maxTime = effect->main.startLifetime.constant() + effect->main.startDelay.constant();
}

void TweDissolveControl::Update() {
    timer += Time::deltaTime();
    ParticleSystemRenderer* renderer = psr.get();
    if (!renderer) {
        // Said once: the object stays broken every frame after.
        if (!reported_) Log::Error("DissoveControl script on an object with no particle system FIX");
        reported_ = true;
        return;
    }
    // A length of 0 gives 0, which avoids a division by zero.
    currentTime = maxTime > 0 ? timer / maxTime : 0;
    if (auto material = renderer->material()) material->SetFloat("_DISSOLVETIME", currentTime);
    // The reset follows the write, so the material gets the restarted value on the next update.
    if (ParticleSystem* effect = ps.get(); effect && effect->isStopped()) timer = currentTime = 0;
}

} // namespace game
