/*
 * Starts a level with haptics stored on or off and checks the requests that reach the haptics
 * service and what becomes of them. StartWithSaved writes the stored data before it starts the
 * level, because the level start already reads the setting, and then takes the controller from the
 * root object. The level start makes requests of its own, so a test that counts exactly calls
 * ClearPulses first.
 */
#include "tests/game/GameFixture.h"

#include <functional>

#include "game/audio/VibrationController.h"
#include "game/ui/UIManager.h"

namespace game::test {
namespace {

using engine::HapticOptions;
using engine::HapticOutcome;
using engine::HapticRequest;
using engine::HapticRequestType;
using Texts = std::vector<std::string>;

// The root object's haptics player, as a level leaves it.
struct Haptics : GameFixture {
    VibrationController* vc = nullptr;

    void StartWithSaved(bool haptic) {
        engine::Platform::store().SetString(
            "GameDatas", std::string(R"({"levelInd": 1, "soundOn": true, "music": true, "haptic": )") +
                             (haptic ? "true" : "false") + "}");
        StartLevel();
        vc = Root()->vibrationController.get();
        ASSERT_TRUE(vc);
    }
    const std::vector<HapticRequest>& Requests() { return HapticsService().requests(); }
};

struct FormCase {
    const char* name;
    std::function<void(VibrationController&)> call;
    HapticRequestType type;
    engine::HapticPattern pattern; // for a continuous haptic, its fallback
    // A form without one of these values expects 0, and the zeros are compared too, so a stray
    // value in a kind or stop request fails.
    float intensity, sharpness, duration;
};

TEST_F(Haptics, EveryFormReachesTheServiceWithRumbleOnAllControllers) {
    StartWithSaved(true);
    using K = HapticKind;
    // The lambdas pick between the overloads of Vibrate by argument: a kind, two floats or three
    // floats. The row with VibrateKind(1) ties the number 1 to K::Success.
    const FormCase cases[] = {
        {"kind", [](VibrationController& v) { v.Vibrate(K::RigidImpact); }, HapticRequestType::Pattern,
         K::RigidImpact, 0, 0, 0},
        {"kind from the scene", [](VibrationController& v) { v.VibrateKind(1); }, HapticRequestType::Pattern,
         K::Success, 0, 0, 0},
        {"transient", [](VibrationController& v) { v.Vibrate(0.75f, 0.2f); }, HapticRequestType::Transient,
         K::None, 0.75f, 0.2f, 0},
        {"continuous", [](VibrationController& v) { v.Vibrate(1, 0.5f, 1); }, HapticRequestType::Continuous,
         K::None, 1, 0.5f, 1},
        {"stop", [](VibrationController& v) { v.StopContinuousHaptic(); }, HapticRequestType::StopContinuous,
         K::None, 0, 0, 0},
    };
    const HapticOptions expected{false, true, HapticOptions::kAllGamepads};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests pile up across rows, so without this the size of 1 and the index 0 below would
        // meet the level start's requests or the row before.
        ClearPulses();
        c.call(*vc);
        ASSERT_EQ(Requests().size(), 1u);
        const HapticRequest& r = Requests()[0];
        EXPECT_EQ(r.type, c.type);
        EXPECT_EQ(r.pattern, c.pattern);
        EXPECT_FLOAT_EQ(r.intensity, c.intensity);
        EXPECT_FLOAT_EQ(r.sharpness, c.sharpness);
        EXPECT_FLOAT_EQ(r.duration, c.duration);
        if (c.type != HapticRequestType::StopContinuous) {
            EXPECT_EQ(r.options, expected) << "no plain-vibration fallback";
            EXPECT_TRUE(r.played());
        }
    }
}

TEST_F(Haptics, AContinuousHapticPlaysNothingWithoutContinuousHaptics) {
    StartWithSaved(true);
    HapticsService().SetSupportsContinuous(false);
    ClearPulses();
    vc->Vibrate(1, 0.5f, 1);
    ASSERT_EQ(Requests().size(), 1u);
    // The request is still recorded, but as Silent; Dropped is the outcome when haptics are
    // switched off.
    EXPECT_EQ(Requests()[0].outcome, HapticOutcome::Silent) << "its fallback kind is none";
}

TEST_F(Haptics, TheRootStartsTheHapticEngineWhenCreated) {
    StartWithSaved(true);
    ASSERT_FALSE(Requests().empty());
    EXPECT_EQ(Requests()[0].type, HapticRequestType::StartEngine);
    EXPECT_EQ(Pulses(), Texts{"kind 4"}) << "then the level start's light impact";
}

TEST_F(Haptics, StoredOffNothingOfAnyFormPlaysInALevel) {
    StartWithSaved(false);
    EXPECT_FALSE(HapticsService().active()) << "the level start does not switch haptics on";
    GameManager* gm = engine::FindObjectOfType<GameManager>();
    gm->ChooseOption(1);
    vc->Vibrate(HapticKind::HeavyImpact);
    vc->Vibrate(0.5f, 0.05f);
    vc->Vibrate(1, 0.5f, 1);
    tw.Step();
    EXPECT_TRUE(Pulses().empty());
    int asked = 0;
    for (const HapticRequest& r : Requests()) {
        // Starting the engine is not a haptic, so it is neither counted nor expected to be
        // dropped.
        if (r.type == HapticRequestType::StartEngine) continue;
        ++asked;
        EXPECT_EQ(r.outcome, HapticOutcome::Dropped) << r.Describe();
    }
    // That is 1 + 2 + 3. The count also keeps the loop above from passing on an empty list.
    EXPECT_EQ(asked, 6) << "the level start, the choice and its answer, and the three here";
}

TEST_F(Haptics, TheLevelStartResetSwitchesHapticsOnWhenStoredOn) {
    // Switched off before the level exists, so the active state seen below can only come from the
    // level start.
    HapticsService().SetActive(false);
    StartWithSaved(true);
    EXPECT_TRUE(HapticsService().active());
    EXPECT_EQ(Pulses(), Texts{"kind 4"}) << "in time for the level start's light impact";
    Data().haptic = false;
    Hud()->MakeEnableOperations();
    EXPECT_FALSE(HapticsService().active()) << "the reset reads the setting again";
}

} // namespace
} // namespace game::test
