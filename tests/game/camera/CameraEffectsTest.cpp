/*
 * Runs the camera's slow motion, field of view ease, smooth follow and shake in a simulated world
 * and reads back the clock, the view and the positions. A test starts an effect, steps the frames
 * and checks just before and just after the moment a change is due. Slow motion works through the
 * global time scale and a flag on the root prefab, so ExpectClock checks the two together.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "game/camera/CamShake.h"
#include "game/camera/CamSlowMotionDelay.h"
#include "game/camera/CameraFOVLerp.h"
#include "game/camera/CameraSmoothFollowZuno.h"
#include "game/data/ZunoPrefab.h"

namespace game::test {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Time;
using engine::Vector3;

// Frames of 0.02 s of real time; the time scale stretches only game time.
struct CameraEffects : ::testing::Test {
    // Members are initialised in the order they are declared, so the world must come first: the
    // two objects below are created in it.
    engine::test::TestWorld tw{0.02};
    ZunoPrefab* root = GameObject::Create("ZunoPrefab")->AddComponent<ZunoPrefab>();
    CamSlowMotionDelay* slowMotion = GameObject::Create("SlowMotion")->AddComponent<CamSlowMotionDelay>();

    // Scale and flag can disagree: an effect that is paused has a scale of 0 while its flag stays
    // true.
    void ExpectClock(float scale, bool effectRuns) {
        EXPECT_FLOAT_EQ(Time::timeScale(), scale);
        EXPECT_EQ(root->slowMotionEffect, effectRuns);
    }
};

TEST_F(CameraEffects, SlowMotionEffectLastsItsRealTimeAtAThirdOfTheSpeed) {
    slowMotion->SlowMotionEffect(0.5f);
    ExpectClock(0.3f, true);
    // 0.45 s is short of the 0.5 s asked for and the next 0.1 s passes it. At a scale of 0.3 those
    // 0.55 s are only 0.165 s of game time, so an effect timed by the game clock would still be
    // running.
    tw.StepSeconds(0.45);
    ExpectClock(0.3f, true);
    tw.StepSeconds(0.1);
    ExpectClock(1, false);
}

TEST_F(CameraEffects, SlowMotionOfNoDurationEndsInTheSameCall) {
    slowMotion->SlowMotionEffect(0);
    ExpectClock(1, false);
}

TEST_F(CameraEffects, APauseDuringSlowMotionStartsItsFullDurationAgain) {
    slowMotion->SlowMotionEffect(1);
    tw.StepSeconds(0.5);
    Time::SetTimeScale(0);
    tw.StepSeconds(3);
    ExpectClock(0, true);
    Time::SetTimeScale(1);
    tw.Step();
    ExpectClock(0.3f, true);
    // By now 0.92 s have passed since the pause ended. Had the effect kept the half second it had
    // left before the pause, it would be over; the next 0.2 s pass the full second.
    tw.StepSeconds(0.9);
    ExpectClock(0.3f, true);
    tw.StepSeconds(0.2);
    ExpectClock(1, false);
}

TEST_F(CameraEffects, SlowMotionPinsTheClockBackOnlyFromExactlyOne) {
    slowMotion->SlowMotionEffect(2);
    Time::SetTimeScale(1);
    tw.Step();
    ExpectClock(0.3f, true);
    // Only a scale of 1 is set back to 0.3. Another value, here 0.5, stays for as long as the test
    // watches, though the effect still runs.
    Time::SetTimeScale(0.5f);
    tw.Step(5);
    ExpectClock(0.5f, true);
}

TEST_F(CameraEffects, EndMotionEffectCutsTheEffectShort) {
    slowMotion->SlowMotionEffect(2);
    tw.Step();
    slowMotion->EndMotionEffect();
    ExpectClock(1, false);
    // A running effect would answer a scale of 1 by setting 0.3 again, so a clock that stays at 1
    // shows that it has really ended.
    Time::SetTimeScale(1);
    tw.StepSeconds(0.5);
    ExpectClock(1, false);
}

TEST_F(CameraEffects, TheDelayedSlowMotionRunsOnlyWithoutAnEffect) {
    slowMotion->StartSlowMotionDelay(1);
    ExpectClock(1, false);

    // This one slows the clock to 0.2 without raising the flag. Once an effect has raised it, the
    // same call leaves the clock at 0.3, as the last check shows.
    slowMotion->StartSlowMotionDelayNew(0.5f);
    ExpectClock(0.2f, false);
    tw.StepSeconds(0.55);
    ExpectClock(1, false);

    slowMotion->SlowMotionEffect(1);
    slowMotion->StartSlowMotionDelayNew(0.5f);
    ExpectClock(0.3f, true);
}

engine::Camera* MainCamera() {
    GameObject* go = GameObject::Create("Camera");
    // The ease is never handed this camera by the test, so the tag marks which one is the main
    // camera.
    go->tag = "MainCamera";
    return go->AddComponent<engine::Camera>();
}

// The view jumps to the start and eases to the end over the transition's game time; a new end
// starts the ease again from the start.
TEST_F(CameraEffects, FieldOfViewEasesOnceAndAgainForANewEnd) {
    engine::Camera* camera = MainCamera();
    auto* ease = GameObject::Create("Ease")->AddComponent<CameraFOVLerp>();
    tw.Step();
    EXPECT_NEAR(camera->fieldOfView, 60, 0.01f);
    tw.StepSeconds(1.5);
    EXPECT_NEAR(camera->fieldOfView, 50, 0.5f) << "about halfway";
    tw.StepSeconds(1.6);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40);

    ease->FovEnd = 20;
    tw.Step();
    EXPECT_NEAR(camera->fieldOfView, 60, 0.01f);
    tw.StepSeconds(3.1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 20);
}

TEST_F(CameraEffects, SmoothFollowTrailsItsTargetAndLandsOnIt) {
    GameObject* target = GameObject::Create("Target");
    target->transform().SetPositionAndRotation({10, 0, 0}, Quaternion::Euler(0, 90, 0));
    auto* follow = GameObject::Create("Follower")->AddComponent<CameraSmoothFollowZuno>();
    auto* idle = GameObject::Create("Idle")->AddComponent<CameraSmoothFollowZuno>();
    follow->target = &target->transform();
    idle->transform().SetPosition({1, 2, 3});

    tw.StepSeconds(1);
    const float x = follow->transform().position().x;
    EXPECT_GT(x, 5);
    EXPECT_LT(x, 10);
    // The turn to make is 90 degrees; after one second at a rate of 0.1 it has covered 90 * (1 -
    // e^-0.1), about 8.6.
    EXPECT_NEAR(Quaternion::Angle(follow->transform().rotation(), Quaternion::identity()), 8.6f, 0.3f)
        << "a tenth of the remaining turn per second";
    tw.StepSeconds(10);
    EXPECT_LT(Vector3::Distance(follow->transform().position(), {10, 0, 0}), 1e-3f);
    EXPECT_EQ(idle->transform().position(), Vector3(1, 2, 3)) << "no target, no move";
}

struct ShakeCase {
    const char* name;
    bool randomize;
    bool shakeY;
    Vector3 axes; // which axes may move
};
// GoogleTest prints a parameter through this function; without it a failure would show the raw
// bytes of the struct.
void PrintTo(const ShakeCase& c, std::ostream* os) {
    *os << c.name;
}

// CameraEffects is already a testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CameraShakes : public CameraEffects, public ::testing::WithParamInterface<ShakeCase> {};

// Curves of 1, 2 and 3 for x, y and z: the node stands at the curves times the intensity, signed
// per axis when randomised, for about _time squared seconds, then goes back to zero.
TEST_P(CameraShakes, FollowTheCurvesForTheSquareOfTheirLength) {
    const ShakeCase& c = GetParam();
    auto* shake = GameObject::Create("Shake")->AddComponent<CamShake>();
    shake->camShakeX.AddKey(0, 1);
    shake->camShakeY.AddKey(0, 2);
    shake->camShakeZ.AddKey(0, 3);
    shake->randomize = c.randomize;
    // A fixed seed repeats the same signs on each run; the check below compares sizes only, so
    // either sign passes.
    engine::Random::InitState(7);
    shake->ShakeNew(0.5f, c.shakeY, 0.5f);
    const Vector3 p = shake->transform().localPosition();
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_FLOAT_EQ(std::fabs(p[axis]), c.axes[axis] * 0.5f * static_cast<float>(axis + 1)) << axis;
    // The length of 0.5 squared is 0.25 s: after 0.2 s the node is still displaced, after 0.3 s it
    // is back at zero.
    tw.StepSeconds(0.2);
    EXPECT_NE(shake->transform().localPosition(), Vector3::zero());
    tw.StepSeconds(0.1);
    EXPECT_EQ(shake->transform().localPosition(), Vector3::zero());
}

// AllAxes passes false for shakeY and still moves in y: the flag picks the axes only when the
// shake is randomised. RandomFlat then gives sizes of 0.5, 0 and 1.5, and RandomUpAndDown gives 0,
// 1 and 0.
INSTANTIATE_TEST_SUITE_P(CameraEffects, CameraShakes,
                         ::testing::Values(ShakeCase{"AllAxes", false, false, {1, 1, 1}},
                                           ShakeCase{"RandomFlat", true, false, {1, 0, 1}},
                                           ShakeCase{"RandomUpAndDown", true, true, {0, 1, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraEffects, OnlyShakeNewMovesAndALengthOfZeroEndsAtOnce) {
    auto* shake = GameObject::Create("Shake")->AddComponent<CamShake>();
    shake->camShakeX.AddKey(0, 1);
    // Starting away from zero lets the test tell a shake that leaves the node alone from one that
    // resets it.
    shake->transform().SetLocalPosition({0.5f, 0, 0});
    shake->Shake(1, false, 0.5f);
    EXPECT_FLOAT_EQ(shake->_time, 0.5f);
    tw.Step();
    EXPECT_EQ(shake->transform().localPosition(), Vector3(0.5f, 0, 0))
        << "the stage events' shake moves nothing";

    shake->ShakeNew(1, false, 0);
    EXPECT_EQ(shake->transform().localPosition(), Vector3::zero());
}

} // namespace
} // namespace game::test
