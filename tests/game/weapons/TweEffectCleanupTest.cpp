/*
 * Loads small scenes from JSON and follows two particle helper scripts over time: one removes its
 * object when the particles are gone, the other drives a dissolve value in the material. Each
 * scene also holds a bare object without a particle system, which must log its complaint and do no
 * more.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "game/weapons/TweDissolveControl.h"
#include "game/weapons/TweParticleDestory.h"
#include "tests/game/weapons/WeaponFixture.h"

namespace game::test {

using namespace engine;

TEST_F(WeaponFixture, AnEffectObjectGoesOnceItsParticlesHaveDiedAndOneWithoutSaysSo) {
    ASSERT_TRUE(tw.LoadJson(R"({"objects": [
        {"name": "Burst", "components": [
            {"type": "ParticleSystem", "fields": {"main": {"duration": 0.1, "loop": false, "startLifetime": 0.3},
                "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 5}]}}},
            {"type": "TweParticleDestory"}]},
        {"name": "Bare", "components": [{"type": "TweParticleDestory"}]}]})"));
    tw.Step();
    EXPECT_TRUE(tw.log().Contains("ParticleDestory on an object that does not have a particle system"));
    // About 0.22 s have passed: emission ended at 0.1 s, but particles born at 0 live until 0.3 s.
    tw.StepSeconds(0.2);
    EXPECT_TRUE(tw.Find("Burst")) << "particles still alive";
    tw.StepSeconds(0.4);
    EXPECT_FALSE(tw.Find("Burst"));
    EXPECT_TRUE(tw.Find("Bare"));
}

TEST_F(WeaponFixture, TheDissolveRunsOverOneParticleLifeAndRestartsWhenTheEffectStops) {
    ASSERT_TRUE(tw.LoadJson(R"({"objects": [
        {"name": "Smoke", "components": [
            {"type": "ParticleSystem", "fields": {"main": {"duration": 5, "loop": true, "startLifetime": 0.8, "startDelay": 0.2}}},
            {"type": "ParticleSystemRenderer"}, {"type": "TweDissolveControl"}]},
        {"name": "Bare", "components": [{"type": "TweDissolveControl"}]}]})"));
    auto* dissolve = tw.Find("Smoke")->GetComponent<TweDissolveControl>();
    tw.StepSeconds(0.5);
    // The dissolve spans the start delay plus one lifetime: 0.2 + 0.8 = 1.
    EXPECT_FLOAT_EQ(dissolve->maxTime, 1);
    // The tolerance allows for one frame of 0.02 s.
    EXPECT_NEAR(dissolve->currentTime, 0.5f, 0.021f);
    EXPECT_NEAR(dissolve->psr->material()->GetFloat("_DISSOLVETIME"), dissolve->currentTime, 1e-6f);
    tw.Find("Smoke")->GetComponent<ParticleSystem>()->Stop(true,
                                                           ParticleSystemStopBehavior::StopEmittingAndClear);
    tw.Step();
    EXPECT_EQ(dissolve->timer, 0);
    // Some 26 frames have run by now, and the bare object has still logged a single message.
    EXPECT_EQ(tw.log().Count("DissoveControl script on an object with no particle system FIX"), 1)
        << "said once, not every frame";
}

} // namespace game::test
