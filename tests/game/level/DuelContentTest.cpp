/*
 * Plays the content in the source tree instead of content written by the tests, so a change to a
 * level scene or an animator can fail here. One test taps the option buttons through a whole lost
 * level and checks that each round takes one choice and that the game ends. The other puts the
 * player through a fall and a smash in both orders and checks that the defeat pose of the scene
 * holds.
 */
#include <filesystem>

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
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
    // 90 taps at 0.35 s give the level about 31 s to end, so a stall fails the test and does not
    // hang it.
    for (int tap = 0; tap < 90 && !GameManager::levelFinished; ++tap) {
        tw.StepSeconds(0.35);
        // Read before the click, because a click that is taken may itself start the round.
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
        // The fall gets time to show before the smash; in the other order both calls come within
        // one frame.
        tw.StepSeconds(0.3);
        EXPECT_TRUE(PlayerAnimator().IsInState("Falling")) << PlayerAnimator().GetCurrentStateName();
        p->PlayerSmash();
    } else {
        p->PlayerSmash();
        p->PlayerFall(10);
    }
    tw.StepSeconds(0.3);
    // Every frame is checked, not just the last, so a short slip into another state fails too.
    for (int frame = 0; frame < 100; ++frame) {
        tw.Step();
        ASSERT_TRUE(PlayerAnimator().IsInState(c.pose))
            << "frame " << frame << ": " << PlayerAnimator().GetCurrentStateName();
    }
}

// Each scene has its own pose and is run in both orders, since the order must not change the
// outcome.
INSTANTIATE_TEST_SUITE_P(Shipped, DuelDefeat,
                         ::testing::Values(DefeatCase{"Level", true, "Death"},
                                           DefeatCase{"Level", false, "Death"},
                                           DefeatCase{"LevelLoss", true, "DefeatedHair"},
                                           DefeatCase{"LevelLoss", false, "DefeatedHair"}));

} // namespace
} // namespace game::test
