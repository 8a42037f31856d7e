#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/UI.h"
#include "game/level/GameManager.h"
#include "game/ui/DamageIndicator.h"
#include "tests/game/ui/ShippedUi.h"

namespace game::test {
namespace {

struct DuelBar {
    int level; // in the level order
    bool placesABar;
};
void PrintTo(const DuelBar& c, std::ostream* os) {
    *os << "level " << c.level;
}

class DamageBar : public ShippedUi, public ::testing::WithParamInterface<DuelBar> {
protected:
    static bool BarShown(const DamageIndicator* bar) {
        return bar && Shown(bar->backgroundBar) && Shown(bar->indicator);
    }
};

// The first duels teach the three styles alone; from the sixth level on the fight brings up the
// damage bar, which the player stops with the HUD's button.
TEST_P(DamageBar, ComesUpWithTheFightAndTheStopButtonFreezesItsNeedle) {
    GameManager::levelToStart = GetParam().level;
    GameManager* gm = StartLevel();
    ASSERT_TRUE(gm);
    UIManager* hud = Hud();
    DamageIndicator* bar = gm->damageIndicator.get();
    ASSERT_EQ(bar != nullptr, GetParam().placesABar) << "the level's bar is the game manager's";
    tw.StepSeconds(0.5);
    EXPECT_FALSE(BarShown(bar)) << "hidden while the player picks a style";
    EXPECT_FALSE(Shown(hud->damageIndicatorStopButton));

    ASSERT_TRUE(engine::UI::Click("ZunoPrefab/GameUI/Option2Button"));
    tw.StepSeconds(0.2); // the move has begun and the rival steps in
    EXPECT_EQ(Shown(hud->damageIndicatorStopButton), GetParam().placesABar);
    if (!bar) {
        tw.StepSeconds(4);
        EXPECT_FALSE(Shown(hud->damageIndicatorStopButton)) << "no button without a bar to stop";
        EXPECT_EQ(tw.log().Count("was skipped"), 0) << tw.log().Text();
        return;
    }
    EXPECT_TRUE(BarShown(bar));
    EXPECT_TRUE(hud->damageIndicatorStopButton->interactable);
    const float swinging = bar->NeedleAngle();
    tw.StepSeconds(0.1);
    EXPECT_NE(bar->NeedleAngle(), swinging) << "the needle swings";

    ASSERT_TRUE(engine::UI::Click("ZunoPrefab/GameUI/DamageStopButton"));
    const float stopped = bar->NeedleAngle();
    EXPECT_EQ(gm->damageBarHitSpeed, DamageIndicator::HitSpeed(stopped));
    EXPECT_TRUE(gm->zunoPlayerCanHit && gm->opponetCanHit) << "both sides may hit now";
    EXPECT_FALSE(Shown(hud->damageIndicatorStopButton));
    EXPECT_FALSE(hud->damageIndicatorStopButton->interactable);
    tw.StepSeconds(0.3);
    EXPECT_EQ(bar->NeedleAngle(), stopped) << "frozen where it was stopped";
    EXPECT_TRUE(BarShown(bar)) << "the bar stays up to show where";

    tw.StepSeconds(4); // the knock-out, the victory cut scene and the level end
    ASSERT_TRUE(GameManager::levelFinished);
    EXPECT_FALSE(BarShown(bar)) << "the cut scene clears it";
    EXPECT_FALSE(Shown(hud->damageIndicatorStopButton));
}

INSTANTIATE_TEST_SUITE_P(Shipped, DamageBar,
                         ::testing::Values(DuelBar{1, false}, DuelBar{3, false}, DuelBar{6, true},
                                           DuelBar{8, true}, DuelBar{13, true}));

// A round the player loses gives the bar back: the next round's fight brings it up swinging.
TEST_F(ShippedUi, ALostRoundPutsTheBarAwayAndTheNextFightBringsItBackSwinging) {
    GameManager::levelToStart = 6;
    GameManager* gm = StartLevel("LevelLoss");
    ASSERT_TRUE(gm && gm->damageIndicator);
    DamageIndicator* bar = gm->damageIndicator.get();
    UIManager* hud = Hud();
    tw.StepSeconds(0.5);
    ASSERT_TRUE(engine::UI::Click("ZunoPrefab/GameUI/Option2Button"));
    tw.StepSeconds(0.2);
    ASSERT_TRUE(engine::UI::Click("ZunoPrefab/GameUI/DamageStopButton"));
    tw.StepSeconds(0.2);
    ASSERT_FALSE(bar->indicatorAnimator->enabled());
    tw.StepSeconds(2.5); // the lost exchange ends the round
    ASSERT_FALSE(GameManager::levelFinished) << "the player survives one lost round";
    EXPECT_FALSE(Shown(bar->backgroundBar));
    EXPECT_FALSE(Shown(hud->damageIndicatorStopButton));

    ASSERT_TRUE(engine::UI::Click("ZunoPrefab/GameUI/Option2Button"));
    tw.StepSeconds(0.2);
    EXPECT_TRUE(Shown(bar->backgroundBar));
    EXPECT_TRUE(bar->indicatorAnimator->enabled()) << "the needle swings again";
    EXPECT_TRUE(hud->damageIndicatorStopButton->interactable);
}

} // namespace
} // namespace game::test
