/*
 * Starts a level and checks what the HUD puts on the screen, from the countdown and the level
 * label to counters, bars, keys and option buttons. Most tests set fields of the game manager or
 * the player's data by hand, call the UIManager method that carries them to the screen, then read
 * texts and visibility back. Where time matters they step the test world, since the countdown, the
 * fades and the delayed hides move on with it. OptionsShown packs the state of the three option
 * buttons into one string, so a whole row is compared at once.
 */
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/level/LevelManagerSimple.h"
#include "game/scenery/FpsDisplay.h"
#include "game/ui/DamageIndicator.h"
#include "game/ui/OptionLook.h"
#include "game/ui/UIShow.h"
#include "tests/game/ui/ShippedUi.h"

namespace game::test {
namespace {

using HudShown = ShippedUi;

TEST_F(HudShown, TheCountdownShowsWholeSecondsAndTheLevelLabelGoesTwoSecondsAfterFour) {
    GameManager* gm = StartLevel();
    UIManager* hud = Hud();
    LevelManagerSimple* lm = gm->_levelManager.get();
    EXPECT_EQ(Text(hud->levelId), "LEVEL 1");
    EXPECT_TRUE(Shown(hud->levelId));
    gm->optionSelected = true;               // the countdown stands still; the HUD is driven by hand
    hud->levelIdTextAnim->SetEnabled(false); // and the label's own fade is left out
    struct Case {
        float seconds;
        const char* shown;
        bool labelHidesIn2s;
    } cases[] = {
        {5.9f, "5", false}, {4.9f, "4", true}, {0.5f, "4", true}, // under 1 the label keeps its last text
    };
    // The order of the cases matters: 5.9 is cut down to "5" and 4.9 to "4", but 0.5 writes no
    // text, so it must find the "4" that the case before it left.
    for (const Case& c : cases) {
        // A case that hides the label leaves it inactive, so the label is put back before the next
        // countdown value is tried.
        hud->levelId->gameObject().SetActive(true);
        lm->countDownTimerDecrease = c.seconds;
        hud->UpdateCountDownTimer();
        EXPECT_EQ(Text(hud->timerValueText), c.shown) << c.seconds;
        // The two steps look at both sides of the two-second mark: at 1.9 seconds the label is
        // still up, at 2.1 it is gone. With 5 on the timer no hide is started, so it is up at
        // both.
        tw.StepSeconds(1.9);
        EXPECT_TRUE(Shown(hud->levelId)) << c.seconds;
        tw.StepSeconds(0.2);
        EXPECT_EQ(Shown(hud->levelId), !c.labelHidesIn2s) << c.seconds;
    }
    hud->HideCountDownTimer();
    EXPECT_EQ(Text(hud->timerValueText), "");
}

TEST_F(HudShown, TheLevelLabelFadesOncePerLevelStart) {
    StartLevel();
    UIManager* hud = Hud();
    engine::Animator* label = hud->levelIdTextAnim.get();
    ASSERT_TRUE(label) << "taken from the label when the HUD was made";
    tw.Step();
    EXPECT_TRUE(label->IsInState("FadeOut"));
    tw.StepSeconds(2);
    EXPECT_FALSE(Shown(hud->levelId)) << "the fade takes the label away";
    // The finished fade left the label inactive. It has to be active again, or the next check
    // could not tell a refused fade from a label that is merely off.
    hud->levelId->gameObject().SetActive(true);
    hud->HideLevelIdX();
    tw.Step();
    EXPECT_FALSE(label->IsInState("FadeOut")) << "no second fade in the same level";
    // MakeEnableOperations is what a level start runs on the HUD. It makes the fade available
    // again and starts it, which HideLevelIdX alone no longer did.
    hud->MakeEnableOperations();
    tw.Step();
    EXPECT_TRUE(label->IsInState("FadeOut")) << "the next level start fades it again";
}

TEST_F(HudShown, KeysFillTheirOwnSlots) {
    StartLevel();
    UIManager* hud = Hud();
    hud->ActivateKey(0);
    hud->ActivateKey(2);
    // The index counts slots from one: after 0 and then 2, slot 2 alone has swapped its Pasif icon
    // for the filled one, and slots 1 and 3 are still empty.
    EXPECT_TRUE(Shown(hud->keyIcon1Pasif));
    EXPECT_FALSE(Shown(hud->keyIcon2Pasif));
    EXPECT_TRUE(Shown(hud->keyIcon3Pasif));
    EXPECT_FALSE(Shown(hud->keyIcon1));
    EXPECT_TRUE(Shown(hud->keyIcon2));
    EXPECT_FALSE(Shown(hud->keyIcon3));
    hud->ActivateKey(4);
    hud->ActivateKey(-1);
    EXPECT_TRUE(Shown(hud->keyIcon2)) << "an index outside 0 to 3 changes nothing";
}

TEST_F(HudShown, TheProgressStripMarksTheLevelsReachedInItsCycle) {
    StartLevel();
    UIManager* hud = Hud();
    const size_t items = hud->levelProgressItems.size();
    // The cycle length of 5 is written into the modulo below, so a strip of another length has to
    // stop the test here.
    ASSERT_EQ(items, 5u);
    const engine::Color reached = hud->levelProgressItemColors[1];
    for (int levelInd : {1, 3, 5, 6, 8}) {
        Data().levelInd = levelInd;
        hud->FillUI();
        // Level 8 gives (8 - 1) % 5 = 2: items 0 and 1 have the reached colour, item 2 runs its
        // animator, and 3 and 4 have neither. Level 6 gives 0, so the strip begins again with no
        // item reached.
        const size_t current = static_cast<size_t>((levelInd - 1) % 5);
        for (size_t i = 0; i < items; ++i) {
            engine::GameObject* item = hud->levelProgressItems[i].get();
            EXPECT_EQ(item->GetComponent<engine::Image>()->color == reached, i < current)
                << levelInd << " " << i;
            EXPECT_EQ(item->GetComponent<engine::Animator>()->enabled(), i == current)
                << levelInd << " " << i;
        }
    }
}

TEST_F(HudShown, CountersAndBarsShowTheLevelsTallies) {
    GameManager* gm = StartLevel();
    UIManager* hud = Hud();
    // Setting a tally does not change the screen by itself; the Update call after it does. The
    // stored balance stays as it is in play, so the counter is the sum of both.
    gm->_collectedCoinCount = 7;
    gm->UpdateCoinCount();
    gm->_collectedGemCount = 2;
    gm->UpdateGemCount();
    EXPECT_EQ(Text(hud->coinCountText), std::to_string(Data().coinCount + 7))
        << "the wallet and the level's coins";
    EXPECT_EQ(Text(hud->gemCountText), std::to_string(Data().gemCount + 2))
        << "the balance and the level's gems";
    hud->ChangeCharacterHealthBar(0.6f);
    hud->ChangeOpponentHealthBar(0.2f);
    EXPECT_FLOAT_EQ(hud->characterHealthBarImage->fillAmount(), 0.6f);
    EXPECT_FLOAT_EQ(hud->opponentHealthBarImage->fillAmount(), 0.2f);
    // A new level start must refill both bars, because the HUD still holds the fill of the fight
    // before.
    hud->MakeEnableOperations();
    EXPECT_FLOAT_EQ(hud->characterHealthBarImage->fillAmount(), 1);
    EXPECT_FLOAT_EQ(hud->opponentHealthBarImage->fillAmount(), 1);
    // The duel is played on its buttons; the arena and the dance show their own hints.
    EXPECT_FALSE(Shown(hud->handPointerMovementDrag));
    EXPECT_FALSE(Shown(hud->handPointerMovementswipe));
    hud->ShowMovementHint(GamePlayJoysticMode::Drag);
    EXPECT_TRUE(Shown(hud->handPointerMovementDrag));
    EXPECT_FALSE(Shown(hud->handPointerMovementswipe));
}

TEST_F(HudShown, TheImportantMessageShowsItsTextTilted) {
    StartLevel();
    UIManager* hud = Hud();
    EXPECT_FALSE(Shown(hud->importantMessageInfo));
    // The tilt differs from call to call, so one message would prove little; twenty calls give a
    // wrong range a fair chance to show.
    for (int i = 0; i < 20; ++i) {
        hud->ShowImportantMessage("Watch out");
        const float z = hud->importantMessageInfo->transform().eulerAngles().z;
        // Angles read back from 0 to 360, so a tilt to the other side comes as a large number: 355
        // becomes -5. The bounds leave 0.001 for rounding in the conversion.
        const float tilt = z > 180 ? z - 360 : z;
        EXPECT_GE(tilt, -6.001f);
        EXPECT_LE(tilt, 5.001f);
    }
    EXPECT_TRUE(Shown(hud->importantMessageInfo));
    EXPECT_EQ(Text(hud->importantMessageInfoText), "Watch out");
}

// What a player sees on each option: its marker (the chosen one's frame and tick), the grey veil,
// the lock with its reason, and whether it grew.
std::string OptionsShown(UIManager* hud) {
    // Each option adds its words in a fixed order and ends in "open" or "shut", as in "marked
    // grown shut". Words are left out when they do not apply, so the expected strings must keep
    // this order and spacing.
    std::string out;
    const engine::Ref<engine::Button>* buttons[] = {&hud->option1Button, &hud->option2Button,
                                                    &hud->option3Button};
    const engine::Ref<engine::GameObject>* markers[] = {
        &hud->option1ButtonSelected, &hud->option2ButtonSelected, &hud->option3ButtonSelected};
    for (int i = 0; i < 3; ++i) {
        const OptionLook* look = (*buttons[i])->gameObject().GetComponent<OptionLook>();
        // An option without its look yields a text that matches no expected row, so the comparison
        // fails with the reason instead of reading through a null pointer.
        if (!look) return "no look on option " + std::to_string(i + 1);
        if (i > 0) out += ", ";
        if (ShippedUi::Shown(*markers[i])) out += "marked ";
        if (ShippedUi::Shown(look->greyed)) out += "grey ";
        if (ShippedUi::Shown(look->lock)) out += "locked '" + ShippedUi::Text(look->lockReason) + "' ";
        if (look->transform().localScale().x > 1) out += "grown ";
        out += (*buttons[i])->CanBePressed() ? "open" : "shut";
    }
    return out;
}

TEST_F(HudShown, TheChosenOptionStandsOutAndOneTheRoundLocksSaysWhy) {
    StartLevel();
    UIManager* hud = Hud();
    EXPECT_EQ(OptionsShown(hud), "grey locked 'NEXT ROUND' shut, open, open")
        << "the first round opens without the boxer";
    ASSERT_TRUE(engine::UI::Click("ZunoPrefab/GameUI/Option2Button"));
    // Once a move is chosen no option can be pressed, not even the chosen one; the frame and the
    // size tell it from the two grey ones. The round's lock and its reason are gone from the first
    // option.
    EXPECT_EQ(OptionsShown(hud), "grey shut, marked grown shut, grey shut");
    // The round is ended by calling the game manager directly, which spares the test the whole
    // exchange.
    hud->_gameManager->ReturnStartPosition(1);
    EXPECT_EQ(OptionsShown(hud), "open, open, open") << "the next round opens every option, none marked";
}

// The countdown fails the level at 1: the screen says the time is up instead of a "1" left
// standing, and no move can start over the failed level.
TEST_F(HudShown, WhenTheCountdownRunsOutTheScreenSaysTimesUp) {
    GameManager* gm = StartLevel();
    UIManager* hud = Hud();
    tw.StepSeconds(4.9);
    EXPECT_EQ(Text(hud->timerValueText), "1");
    EXPECT_FALSE(Shown(hud->importantMessageInfo));
    tw.StepSeconds(0.2);
    ASSERT_TRUE(GameManager::levelFinished);
    EXPECT_EQ(Text(hud->timerValueText), "");
    EXPECT_TRUE(Shown(hud->importantMessageInfo));
    EXPECT_EQ(Text(hud->importantMessageInfoText), "TIME'S UP");
    // A failed level locks all three options with an empty reason, unlike the first round's lock,
    // which names one.
    EXPECT_EQ(OptionsShown(hud), "grey locked '' shut, grey locked '' shut, grey locked '' shut");
    EXPECT_FALSE(engine::UI::Click("ZunoPrefab/GameUI/Option2Button"));
    EXPECT_FALSE(gm->optionSelected);
    tw.StepSeconds(1.5);
    EXPECT_TRUE(Shown(engine::Ref<engine::GameObject>(ui::ObjectOf(hud->gameOverAnimator))))
        << "the level-failed panel follows";
}

// The needle's turn where the player stops it sets how hard the hits land.
TEST_F(HudShown, StoppingTheNeedleSetsTheHitSpeed) {
    // The bar and its needle are built by hand and given to the game manager, so the angle can be
    // set exactly instead of being caught in mid-swing.
    GameManager* gm = StartLevel();
    UIManager* hud = Hud();
    engine::GameObject* bar = engine::GameObject::Create("DamageBar");
    engine::GameObject* needle = engine::GameObject::Create("Needle");
    needle->transform().SetParent(&bar->transform());
    auto* indicator = bar->AddComponent<DamageIndicator>();
    indicator->indicator = needle;
    gm->damageIndicator = indicator;
    struct Case {
        float degrees;
        int speed;
    } cases[] = {{0, 50}, {45, 50}, {45.5f, 40}, {180, 40}, {314.5f, 40}, {315, 50}, {-30, 50}};
    // Up to 45 degrees to either side of zero, both ends included, gives 50, and the rest gives
    // 40. 315 is the same turn as -45 and still counts, while 314.5 is just outside; -30 checks
    // that a negative angle is handled too.
    for (const Case& c : cases) {
        needle->transform().SetLocalEulerAngles({0, c.degrees, 0});
        // Each stop hides the button and makes it unpressable, so it must be brought up again
        // before the next click.
        hud->ActivateDamageIndicatorButton(true);
        ASSERT_TRUE(hud->damageIndicatorStopButton->Click()) << c.degrees;
        EXPECT_EQ(gm->damageBarHitSpeed, c.speed) << c.degrees;
        EXPECT_FALSE(Shown(hud->damageIndicatorStopButton)) << "a tap hides the button";
        EXPECT_FALSE(hud->damageIndicatorStopButton->interactable);
        EXPECT_TRUE(gm->zunoPlayerCanHit && gm->opponetCanHit);
    }
}

// A frame-rate readout is for the F1 overlay, not for a player's screen.
TEST_F(HudShown, NoShippedLevelShowsAFrameRate) {
    const auto folder = std::filesystem::path(ZUNO_SOURCE_DIR) / "content/Resources/Levels";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().stem().string();
        // The folder is read at run time, so a level added later is checked without a change here.
        // Other files, and names that do not begin with "Level", are passed over.
        if (name.rfind("Level", 0) != 0 || entry.path().extension() != ".json") continue;
        engine::GameObject* level = tw.Instantiate("Levels/" + name);
        ASSERT_NE(level, nullptr) << name;
        EXPECT_TRUE(level->GetComponentsInChildren<FpsDisplay>(true).empty()) << name;
        // Each level is removed before the next one is made, so levels do not pile up in the test
        // world.
        tw.world().DestroyImmediate(level);
    }
}

} // namespace
} // namespace game::test
