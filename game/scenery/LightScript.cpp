/*
 * Drives a light by repeated calls: Awake finds the light, starts the ticks that the flags ask for
 * and records the starting intensity, which FlameLight scales.
 */
#include "game/scenery/LightScript.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/GameObject.h"

#include "engine/core/Random.h"

namespace game {

using namespace engine;

namespace {
constexpr float kFirstTick = 0.5f, kTick = 0.1f;
} // namespace

void LightScript::Reflect(TypeBuilder<LightScript>& t) {
    t.Field("_light", &LightScript::_light)
        .Field("blink", &LightScript::blink)
        .Field("flame", &LightScript::flame)
        .Field("defaultInst", &LightScript::defaultInst)
        .Method("FlameLight", &LightScript::FlameLight)
        .Method("BlinkLight", &LightScript::BlinkLight);
}

void LightScript::Awake() {
    _light = GetComponent<Light>();
    // The flags are read only here, so setting one later starts no ticks. The names match the
    // Method entries in Reflect and have to change together with them.
    if (blink) InvokeRepeating("BlinkLight", kFirstTick, kTick);
    if (flame) InvokeRepeating("FlameLight", kFirstTick, kTick);
    if (Light* light = _light.get()) defaultInst = light->intensity;
}

void LightScript::FlameLight() {
    // Each draw starts from the recorded intensity, not the current one, so the light cannot
    // drift: a base of 2 stays between 1 and 3.
    if (Light* light = _light.get()) light->intensity = Random::Range(0.5f * defaultInst, 1.5f * defaultInst);
}

void LightScript::BlinkLight() {
    Light* light = _light.get();
    if (!light) return;
    // A lit light goes dark one tick in ten; a dark one comes back one tick in two.
    if (Random::Range(0, light->enabled() ? 10 : 2) == 0) light->SetEnabled(!light->enabled());
}

} // namespace game
