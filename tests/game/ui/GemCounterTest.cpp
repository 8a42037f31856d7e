#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/UI.h"
#include "game/level/GameManager.h"
#include "tests/game/ui/ShippedUi.h"

namespace game::test {
namespace {

struct GemLevel {
    const char* scene;
    bool won;
};
void PrintTo(const GemLevel& c, std::ostream* os) {
    *os << c.scene;
}

class GemCounter : public ShippedUi, public ::testing::WithParamInterface<GemLevel> {};

// The sixth level's gem flies to its keeper as the level starts. In play the HUD shows the balance
// with the level's gems on top; once the level is over it shows the balance, with what the level
// put into it (the panel's figure), so the counter, the panel, the menu and the save agree.
TEST_P(GemCounter, CountsTheLevelsGemsInPlayAndWhatTheSaveGotAfter) {
    GameManager::levelToStart = 6;
    GameManager* gm = StartLevel(GetParam().scene);
    ASSERT_TRUE(gm);
    UIManager* hud = Hud();
    const int balance = Data().gemCount;
    EXPECT_EQ(Text(hud->gemCountText), std::to_string(balance));
    tw.StepSeconds(0.8);
    ASSERT_EQ(gm->_collectedGemCount, 1) << "the level's gem is counted";
    EXPECT_EQ(Text(hud->gemCountText), std::to_string(balance + 1)) << "the balance and the level's gem";

    // A lost round leaves the player standing; the second one smashes it.
    for (int round = 0; round < 2 && hud->option2Button->interactable; ++round) {
        ASSERT_TRUE(engine::UI::Click("ZunoPrefab/GameUI/Option2Button")) << round;
        tw.StepSeconds(3);
    }
    tw.StepSeconds(3); // the level end and its panel
    ASSERT_TRUE(GameManager::levelFinished);
    const int won = Data().gemCount - balance;
    EXPECT_EQ(Text(hud->gemCountText), std::to_string(Data().gemCount));
    if (!GetParam().won) {
        EXPECT_EQ(won, 0) << "a failed level pays no gems until a claim";
        EXPECT_EQ(Text(hud->levelFailedGemCount), "0");
        return;
    }
    EXPECT_EQ(won, 4) << "the gem and the completed level's 3";
    EXPECT_EQ(Text(hud->levelCompletedGemCountText), "4");
    ASSERT_TRUE(engine::UI::Click("ZunoPrefab/GameUI/LevelCompletedPanel/Card/OfferButton"));
    const int bonus = Data().gemCount - balance - won;
    EXPECT_GT(bonus, 0) << "the scene's offer is in gems";
    EXPECT_EQ(Text(hud->levelCompletedGemCountText), "+" + std::to_string(bonus));
    EXPECT_EQ(Text(hud->gemCountText), std::to_string(Data().gemCount));
}

INSTANTIATE_TEST_SUITE_P(Shipped, GemCounter,
                         ::testing::Values(GemLevel{"Level", true}, GemLevel{"LevelLoss", false}));

} // namespace
} // namespace game::test
