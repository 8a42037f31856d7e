#include <filesystem>

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/UI.h"
#include "game/camera/CameraFollow.h"
#include "game/level/CamControlTrigger.h"
#include "game/level/LevelManagerSimple.h"
#include "game/player/ZunoPlayerController.h"
#include "game/ui/UIManager.h"
#include "tests/game/GameFixture.h"

namespace game::test {
namespace {

// The shipped level scenes, player and duel ring.
struct DuelContent : GameFixture {
    DuelContent() { tw.UseContent(std::filesystem::path(ZUNO_SOURCE_DIR) / "content"); }

    ZunoPlayerController* Player() { return engine::FindObjectOfType<ZunoPlayerController>(); }
    engine::Animator& PlayerAnimator() { return *Player()->GetComponent<engine::Animator>(); }
};

// A player who taps the option buttons in turn every 0.35 s, whatever the screen shows.
TEST_F(DuelContent, ATapperCannotStallALostLevel) {
    GameManager* gm = StartLevel("LevelLoss");
    ASSERT_TRUE(gm && Player());
    UIManager* hud = Hud();
    engine::Button* buttons[] = {hud->option1Button.get(), hud->option2Button.get(),
                                 hud->option3Button.get()};
    int taken = 0, takenMidRound = 0;
    for (int tap = 0; tap < 90 && !GameManager::levelFinished; ++tap) {
        tw.StepSeconds(0.35);
        const bool roundOn = gm->optionSelected;
        if (buttons[tap % 3]->Click()) {
            ++taken;
            takenMidRound += roundOn;
        }
    }
    EXPECT_EQ(takenMidRound, 0) << "presses taken between a choice and the round's end";
    ASSERT_TRUE(GameManager::levelFinished) << "the rounds stalled; the countdown is paused";
    EXPECT_EQ(taken, 2) << "one choice a round: two rounds of hits smash the player";
    EXPECT_LE(Player()->_health, 0) << "the fights ran to their hits";
    EXPECT_EQ(Count("GameOver(1)"), 1);
    EXPECT_EQ(tw.log().Count(engine::LogLevel::Error), 0) << tw.log().Text();
}

class DuelCamera : public DuelContent, public ::testing::WithParamInterface<int> {
protected:
    // The player stands on the mark in the ring's camera volume and its stage trigger, which both
    // fire in the same step; the stage trigger sets the stage up again with its own shot.
    void ExpectTheRingsShot(const char* attempt) {
        SCOPED_TRACE(attempt);
        tw.StepSeconds(0.2);
        auto triggers = engine::FindObjectsOfType<CamControlTrigger>();
        ASSERT_EQ(triggers.size(), 1u);
        ASSERT_EQ(triggers[0]->gameObject().name, "CameraZone");
        const engine::Transform* stageTrigger = triggers[0]->transform().parent()->Find("StageTrigger");
        ASSERT_NE(stageTrigger, nullptr);
        EXPECT_FALSE(stageTrigger->gameObject().activeSelf()) << "the stage trigger has fired";
        auto* camera = engine::FindObjectOfType<CameraFollow>();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->_currentCamSetup, triggers[0]->camSetup) << "the stage's own shot hides the rival";
        EXPECT_NE(camera->_defaultCamSetup, triggers[0]->camSetup)
            << "leaving the ring goes back to the stage's";
    }
};

TEST_P(DuelCamera, TheRingsShotWinsAtTheStartAndAfterARetry) {
    GameManager::levelToStart = GetParam();
    GameManager::chosenLevels = true; // a retry plays this level again, not the saved one
    ASSERT_TRUE(StartLevel() && Player());
    ExpectTheRingsShot("first attempt");

    Hud()->GameOver(1);
    tw.StepSeconds(1.6);
    ASSERT_TRUE(engine::UI::Click("ZunoPrefab/GameUI/GameOverPanel/Card/NoThanksButton"))
        << "the panel's retry";
    tw.StepSeconds(1); // through the fade
    ASSERT_FALSE(GameManager::levelFinished) << "the level starts again";
    EXPECT_EQ(Root()->currentLevelInd, GetParam());
    ExpectTheRingsShot("retry");
    EXPECT_EQ(tw.log().Count(engine::LogLevel::Error), 0) << tw.log().Text();
}

INSTANTIATE_TEST_SUITE_P(Shipped, DuelCamera, ::testing::ValuesIn(kShippedDuels));

struct DefeatCase {
    const char* scene;
    bool fallFirst;
    const char* pose; // the opponent of the scene picks it
};
void PrintTo(const DefeatCase& c, std::ostream* os) {
    *os << c.scene << (c.fallFirst ? " fall, smash" : " smash, fall");
}

class DuelDefeat : public DuelContent, public ::testing::WithParamInterface<DefeatCase> {};

// A fall and a smash leave both flags set; the defeat pose wins and stays.
TEST_P(DuelDefeat, APoseWinsOverAFallAndStays) {
    const DefeatCase& c = GetParam();
    ASSERT_TRUE(StartLevel(c.scene) && Player());
    ZunoPlayerController* p = Player();
    if (c.fallFirst) {
        p->PlayerFall(10);
        tw.StepSeconds(0.3);
        EXPECT_TRUE(PlayerAnimator().IsInState("Falling")) << PlayerAnimator().GetCurrentStateName();
        p->PlayerSmash();
    } else {
        p->PlayerSmash();
        p->PlayerFall(10);
    }
    tw.StepSeconds(0.3);
    for (int frame = 0; frame < 100; ++frame) {
        tw.Step();
        ASSERT_TRUE(PlayerAnimator().IsInState(c.pose))
            << "frame " << frame << ": " << PlayerAnimator().GetCurrentStateName();
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, DuelDefeat,
                         ::testing::Values(DefeatCase{"Level", true, "Death"},
                                           DefeatCase{"Level", false, "Death"},
                                           DefeatCase{"LevelLoss", true, "DefeatedHair"},
                                           DefeatCase{"LevelLoss", false, "DefeatedHair"}));

} // namespace
} // namespace game::test
