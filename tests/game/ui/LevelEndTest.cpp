/*
 * Ends levels in both ways, won and failed, and checks what follows: the rewards, the stored
 * record, the panels and their buttons, and the move to the next level. A test calls Start, brings
 * the end about through StageEndNew, LevelCompleted or GameOver, steps past the panel's delay,
 * then presses a button or calls the method behind it. Results are read from the texts, from
 * Data() for the player's balance and progress, and from Root() for the level being played.
 * Loading a level makes a new GameManager while the HUD stays, so gm has to be fetched again after
 * a switch.
 */
#include <functional>
#include <map>
#include <thread>

#include "engine/core/Random.h"
#include "engine/platform/HeadlessReviewPrompt.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/JsonRecord.h"
#include "engine/testing/StoreFiles.h"
#include "engine/ui/CanvasGroup.h"
#include "game/data/StartOperations.h"
#include "game/level/LevelManagerSimple.h"
#include "game/player/ZunoPlayerController.h"
#include "game/ui/CoinUI.h"
#include "tests/game/ui/ShippedUi.h"

namespace game::test {
namespace {

// The shipped order has four levels and draws from 2 to 4 once they are done; a level fails
// with 10 coins and 1 gem, and completes with 50 coins and 3 gems.
struct LevelEnd : ShippedUi {
    // Belongs to the level loaded last. After a switch the old pointer is good for comparing with
    // the new manager, not for reading.
    GameManager* gm = nullptr;
    UIManager* hud = nullptr;
    void Start(const std::string& scene = "Level") {
        gm = StartLevel(scene);
        hud = Hud();
        ASSERT_TRUE(gm && hud);
    }
    // Counts the rating requests so far. The cast is to a reference, so a platform with another
    // kind of prompt throws here instead of giving a false zero.
    int Prompts() {
        return dynamic_cast<engine::HeadlessReviewPrompt&>(engine::Platform::reviewPrompt()).requests();
    }
};

TEST_F(LevelEnd, CompletingALevelMovesTheProgressOnWithinTheOrder) {
    Start();
    const int last = static_cast<int>(Root()->gameConfig->levelOrder.size());
    struct Case {
        int current, levelIndBefore, levelIndAfter;
        bool random;
    } cases[] = {
        {1, 1, 2, false},
        {last, last, last, true}, // the last level of the order: from now on they are drawn
        {2, 3, 3, false},         // an earlier level moves nothing
        {3, 7, 7, false},         // nor does a level below a higher count, cap or not
    };
    for (const Case& c : cases) {
        // Each case sets all three values, as the completion before it changes them: the second
        // case turns randomizeLevel on, and the third would otherwise start with it.
        Root()->currentLevelInd = c.current;
        Data().levelInd = c.levelIndBefore;
        Data().randomizeLevel = false;
        hud->LevelCompleted();
        // Progress moves when the level just played is the furthest one reached: 1 at 1 gives 2.
        // At the end of the order the count stays and randomizeLevel goes on instead.
        EXPECT_EQ(Data().levelInd, c.levelIndAfter) << c.current << " " << c.levelIndBefore;
        EXPECT_EQ(Data().randomizeLevel, c.random) << c.current << " " << c.levelIndBefore;
    }
}

TEST_F(LevelEnd, TheCompletedPanelOpensAfterOneAndAHalfSecondsWithTheLevelsGems) {
    Start();
    const int gems = Data().gemCount;
    // The reward figures below hold for a multiplier of 1, so another starting value stops the
    // test here.
    ASSERT_EQ(gm->_X1X2Value, 1);
    // Health below full picks the smaller coin reward, 750; an unhurt player's panel shows 2000.
    gm->_zunoPlayerController->_health = 60;
    gm->StageEndNew();
    EXPECT_TRUE(GameManager::levelFinished);
    EXPECT_EQ(gm->_totalGemCount, 3);
    EXPECT_EQ(Data().gemCount, gems + 3) << "the level's gems go to the balance";
    // 1.45 and then 0.1 more seconds look just before and just after the delay of one and a half
    // seconds.
    tw.StepSeconds(1.45);
    EXPECT_FALSE(Shown(hud->levelCompletedAnimator));
    tw.StepSeconds(0.1);
    ASSERT_TRUE(Shown(hud->levelCompletedAnimator));
    // The panel fills in its summary after it has been opened, so it needs one more frame before
    // its texts can be read.
    tw.Step();
    EXPECT_TRUE(Shown(hud->levelCompletedStar3)) << "the panel fills its summary";
    EXPECT_EQ(Text(hud->levelCompletedGemCountText), "3");
    EXPECT_EQ(Text(hud->levelCompletedCoinCountText), "750") << "the player is not at full health";
}

TEST_F(LevelEnd, AGemOfferMultipliesTheLevelsGemsOnce) {
    Start();
    gm->_offerType = LevelEndOfferType::Gem;
    gm->_collectedGemCount = 10;
    gm->UpdateGemCount();
    hud->LevelCompleted();
    // Set after LevelCompleted, because that call draws a multiplier of its own and would
    // overwrite this one.
    hud->doubleGemMultiplayer = 3;
    const int gems = Data().gemCount;
    hud->DoubleOfferEarned();
    // The level's gems are already paid, so a multiplier of 3 adds two more shares: 10 * (3 - 1) =
    // 20, which brings the level's total to 30.
    EXPECT_EQ(Text(hud->levelCompletedGemCountText), "+20");
    EXPECT_EQ(Data().gemCount, gems + 20);
    EXPECT_EQ(gm->_totalGemCount, 30);
    EXPECT_EQ(Text(hud->gemCountText), std::to_string(gems + 20)) << "the balance, the bonus in it";
    hud->DoubleOfferEarned();
    EXPECT_EQ(Data().gemCount, gems + 20) << "one grant a level end";
}

TEST_F(LevelEnd, TheOfferMultiplierIsDrawnForACurrencyAtItsOdds) {
    Start();
    std::map<int, int> coin, gem;
    constexpr int kDraws = 7200;
    for (int i = 0; i < kDraws; ++i) {
        // Both are cleared before each draw, so the one that is not zero afterwards tells which
        // currency was drawn.
        hud->doubleCoinMultiplayer = hud->doubleGemMultiplayer = 0;
        hud->LevelCompleted();
        ++(hud->doubleCoinMultiplayer ? coin[hud->doubleCoinMultiplayer] : gem[hud->doubleGemMultiplayer]);
    }
    int coins = 0;
    for (auto [m, n] : coin) coins += n;
    // Two of three offers are for coins, 4800 of 7200. The margins here and below are more than
    // three standard deviations wide, so a fair draw rarely falls outside while clearly wrong odds
    // do.
    EXPECT_NEAR(coins, kDraws * 2 / 3, 150);
    std::map<int, int> all;
    for (const auto* drawn : {&coin, &gem})
        for (auto [m, n] : *drawn) all[m] += n;
    EXPECT_EQ(all.size(), 3u) << "only 2, 3 and 4";
    // The expected counts are 600 fours, 1100 threes and 5500 twos, together the 7200 draws. They
    // match a 1 in 12 chance of a four, then 1 in 6 of a three among the rest: 11/12 * 1/6 =
    // 11/72.
    EXPECT_NEAR(all[4], kDraws / 12, 80);
    EXPECT_NEAR(all[3], kDraws * 11 / 72, 110);
    EXPECT_NEAR(all[2], kDraws * 55 / 72, 130);
}

TEST_F(LevelEnd, EveryThirdCompletionFromLevelFourAsksForARating) {
    Start();
    Data().levelInd = 4;
    // Playing level 1 with the progress at 4 keeps the progress where it is, so the nine
    // completions differ in nothing but their count.
    Root()->currentLevelInd = 1;
    std::vector<int> prompts;
    for (int i = 0; i < 9; ++i) {
        hud->LevelCompleted();
        prompts.push_back(Prompts());
    }
    EXPECT_EQ(prompts, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 3}));
    gm->test = true;
    hud->LevelCompleted();
    EXPECT_EQ(Root()->levelFinished, 9) << "test levels count nothing";
    gm->test = false;
    const int asked = Prompts();
    Data().levelInd = 3;
    // Any three completions in a row include a third one, so a request would have to come here if
    // the level did not matter.
    for (int i = 0; i < 3; ++i) hud->LevelCompleted();
    EXPECT_EQ(Prompts(), asked) << "not before level four";
}

TEST_F(LevelEnd, AGameOverOpensItsPanelAfterOnePointFourSecondsAndStoresNothing) {
    Start("LevelLoss");
    const int coins = Data().coinCount, gems = Data().gemCount;
    hud->GameOver(1);
    EXPECT_TRUE(hud->gameOver);
    EXPECT_EQ(Root()->levelRestartCount, 1);
    EXPECT_EQ(Text(hud->titleText), "Level Failed");
    // The totals are 50 + 10 coins and 3 + 1 gems. They are the level's own tally; the player's
    // balance is checked apart from them and must not move.
    EXPECT_EQ(gm->_totalCoinCount, 60) << "the completed and the failed rewards";
    EXPECT_EQ(gm->_totalGemCount, 4);
    // The save gets none of them until a claim: the panel and the HUD do not call them won.
    EXPECT_EQ(Text(hud->levelFailedGemCount), "0");
    EXPECT_EQ(Text(hud->gemCountText), std::to_string(gems));
    // The two steps stop at 1.35 and 1.45 seconds, on either side of the panel's delay of 1.4.
    tw.StepSeconds(1.35);
    EXPECT_FALSE(Shown(hud->gameOverAnimator));
    tw.StepSeconds(0.1);
    EXPECT_TRUE(Shown(hud->gameOverAnimator));
    tw.Step();
    EXPECT_TRUE(Shown(hud->claimOfferGOGameOver)) << "the panel brings out its offers";
    EXPECT_TRUE(Shown(hud->x2OfferGOGameOver));
    EXPECT_TRUE(Shown(hud->noThanksGOGameOver));
    EXPECT_EQ(Data().coinCount, coins);
    EXPECT_EQ(Data().gemCount, gems);
}

TEST_F(LevelEnd, ClaimsAddTheFailedRewardsOnceOrTwice) {
    struct Case {
        const char* button;
        int coins, gems;
        const char *coinText, *gemText, *gemsShown;
    } cases[] = {
        {"ClaimButton", 10, 1, "+10", "+1", "1"},
        {"ClaimX2Button", 20, 2, "+20", "+2", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The level is loaded anew for each button, as a level end grants one claim and the second
        // case needs its own.
        Start("LevelLoss");
        hud->GameOver(1);
        tw.StepSeconds(1.6);
        // The balance is read after the game over and before the press, so the differences below
        // are what the claim alone paid.
        const int coins = Data().coinCount, gems = Data().gemCount;
        const std::string path = std::string("ZunoPrefab/GameUI/GameOverPanel/Card/") + c.button;
        ASSERT_TRUE(engine::UI::Click(path));
        EXPECT_EQ(Data().coinCount, coins + c.coins);
        EXPECT_EQ(Data().gemCount, gems + c.gems);
        EXPECT_EQ(Text(hud->levelCompletedGameOverCoinCountText), c.coinText);
        EXPECT_EQ(Text(hud->levelCompletedGameOverGemCountText), c.gemText);
        EXPECT_EQ(Text(hud->gemCountText), std::to_string(gems + c.gems)) << "the balance, the claim in it";
        EXPECT_EQ(Text(hud->levelFailedGemCount), c.gemsShown);
        EXPECT_FALSE(Shown(hud->claimOfferGOGameOver));
        EXPECT_FALSE(Shown(hud->x2OfferGOGameOver));
        EXPECT_FALSE(Shown(hud->noThanksGOGameOver));
        EXPECT_TRUE(Shown(hud->afterRewardedContinueGOGameOver));
        // The plain claim is called after either button, so in the second case it also shows that
        // a double claim uses up the single one.
        hud->GameOverClaimEarned();
        EXPECT_EQ(Data().coinCount, coins + c.coins) << "one claim a level end";
        ASSERT_TRUE(engine::UI::Click("ZunoPrefab/GameUI/GameOverPanel/Card/Continue/RetryButton"));
        EXPECT_TRUE(Root()->restartLevel);
        tw.StepSeconds(1); // through the fade
        EXPECT_FALSE(Shown(hud->gameOverAnimator)) << "the level starts again";
        EXPECT_FALSE(GameManager::levelFinished);
    }
}

TEST_F(LevelEnd, TheNextRandomLevelIsNeverTheOneJustPlayed) {
    Start();
    const int last = static_cast<int>(Root()->gameConfig->levelOrder.size());
    Data().randomizeLevel = true;
    Data().levelInd = last;
    for (int seed = 0; seed < 30; ++seed) {
        // Thirty seeds give a draw that could repeat the level many chances to do so; a single
        // seed might miss it by luck.
        engine::Random::InitState(seed);
        // From the last level but one a range of two is left to test.
        for (auto [first, before, expected] :
             {std::tuple{last - 1, last - 1, last}, {last - 1, last, last - 1}, {last, last, last}}) {
            // With four levels the first row draws from 3 and 4 after playing 3, so 4 is the one
            // answer left whatever the seed. In the last row the range holds level 4 alone, and
            // then it has to be played again.
            Root()->gameConfig->minRandomLevelStart = first;
            Root()->currentLevelInd = before;
            hud->NextLevelExecute();
            EXPECT_EQ(Root()->currentLevelInd, expected) << first << " " << before << " seed " << seed;
        }
    }
    Data().randomizeLevel = false;
    Root()->currentLevelInd = 1;
    // Left on as after a retry: without random levels the next one is simply 1 + 1 = 2, and going
    // on must clear the restart flag.
    Root()->restartLevel = true;
    hud->NextLevelExecute();
    EXPECT_EQ(Root()->currentLevelInd, 2);
    EXPECT_FALSE(Root()->restartLevel);
}

TEST_F(LevelEnd, ContinueReloadsTheLevelAtTheStageReached) {
    Start("LevelLoss");
    // The stage is set by hand to stand for a player who failed in the second stage. Continue
    // stores it in Root(), from where the reloaded level takes it.
    gm->_levelManager->stageIndex = 1;
    hud->GameOver(1);
    tw.StepSeconds(1.6);
    ASSERT_TRUE(engine::UI::Click("ZunoPrefab/GameUI/GameOverPanel/Card/Continue/ContinueButton"));
    EXPECT_EQ(Root()->currentStage, 1);
    EXPECT_TRUE(Root()->restartLevel);
    tw.StepSeconds(1); // through the fade
    GameManager* again = engine::FindObjectOfType<GameManager>();
    ASSERT_TRUE(again && again != gm);
    // The new level's manager takes over the stored stage as it starts, so it gets a frame before
    // the stage is read.
    tw.Step();
    EXPECT_EQ(again->_levelManager->stageIndex, 1);
    EXPECT_EQ(Root()->levelRestartCount, 1) << "a restart keeps the count";
}

// What the store's file holds for the player, once any save under way has landed.
engine::Json SavedRecord(const std::filesystem::path& dir) {
    while (engine::Platform::store().saving()) std::this_thread::yield();
    // The record is read through a second, read-only store opened on the same folder, so it shows
    // what is on the disk and not what the running store holds in memory. Without a record the
    // result is an empty Json, which equals no player's data.
    auto saved = engine::KeyValueStore::OpenReadOnly(dir)->FindString(StartOperations::kRecordKey);
    return saved ? engine::Json::parse(*saved) : engine::Json();
}

// A crash right after a level end, or after a granted reward, keeps them: each is saved at once,
// without waiting for a pause or the quit.
TEST_F(LevelEnd, EveryLevelEndAndGrantedRewardIsSavedAtOnce) {
    struct Case {
        const char* scene;
        std::function<void(UIManager&)> act;
    } cases[] = {
        {"Level", [](UIManager& ui) { ui.LevelCompleted(); }},
        {"Level",
         [](UIManager& ui) {
             ui.LevelCompleted();
             ui.DoubleOfferEarned();
         }},
        {"LevelLoss", [](UIManager& ui) { ui.GameOver(1); }},
        {"LevelLoss",
         [](UIManager& ui) {
             ui.GameOver(1);
             ui.GameOverClaimEarned();
         }},
        {"LevelLoss",
         [](UIManager& ui) {
             ui.GameOver(1);
             ui.GameOverClaimX2Earned();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Each case saves into a folder of its own, so a record left by an earlier case cannot
        // pass for this one's. The store is put in place before the level starts.
        engine::test::TempDir data;
        engine::Platform::SetStore(engine::KeyValueStore::Open(data.path()));
        Start(c.scene);
        Root()->currentLevelInd = 1;
        gm->_collectedGemCount = 2;
        gm->UpdateGemCount();
        c.act(*hud);
        // The live data goes through the same parse and dump as the stored text, so the comparison
        // is about values and not about how the text was laid out.
        EXPECT_EQ(SavedRecord(data.path()).dump(), engine::Json::parse(engine::ToJson(Data())).dump());
    }
}

// A granted bonus pulses the row of the currency it paid.
TEST_F(LevelEnd, TheOfferPulsesTheRowOfWhatItPaid) {
    for (auto [offer, state] :
         {std::pair{LevelEndOfferType::Gem, "Bonus"}, {LevelEndOfferType::Coin, "CoinBonus"}}) {
        SCOPED_TRACE(state);
        Start();
        // The offer's currency is set before the level ends, so the panel opens with it: gems play
        // the "Bonus" state and coins "CoinBonus".
        gm->_offerType = offer;
        gm->StageEndNew();
        tw.StepSeconds(1.6);
        ASSERT_TRUE(engine::UI::Click("ZunoPrefab/GameUI/LevelCompletedPanel/Card/OfferButton"));
        tw.Step();
        EXPECT_TRUE(hud->levelCompletedAnimator->IsInState(state));
        // Going on to the next level closes this panel, so the second case begins with the HUD out
        // of its level end.
        hud->NextLevelExecute();
        tw.StepSeconds(1); // through the fade
    }
}

// The finished level stays as it was, panel and all, while the fade closes over it, and the fade
// stays closed until the next level has had its first frame: nothing flashes between the two.
TEST_F(LevelEnd, TheFadeCoversTheSwitchToTheNextLevelFrameByFrame) {
    for (const char* button : {"Continue/NextButton", "Continue/RetryButton"}) {
        SCOPED_TRACE(button);
        // One side is made a std::string so that the texts are compared; two char pointers would
        // compare addresses.
        const bool won = button == std::string("Continue/NextButton");
        Start(won ? "Level" : "LevelLoss");
        if (won) {
            gm->StageEndNew();
        } else {
            hud->GameOver(1);
        }
        tw.StepSeconds(1.6);
        const engine::Ref<engine::Animator>& panel =
            won ? hud->levelCompletedAnimator : hud->gameOverAnimator;
        ASSERT_TRUE(Shown(panel));
        // The shade's alpha tells how far the fade is: 0 is open and 1 hides the level fully.
        const engine::CanvasGroup* shade =
            engine::GameObject::Find("ZunoPrefab/Black/Curtain/Shade")->GetComponent<engine::CanvasGroup>();
        const std::string path = std::string("ZunoPrefab/GameUI/") +
                                 (won ? "LevelCompletedPanel" : "GameOverPanel") + "/Card/" + button;
        ASSERT_TRUE(engine::UI::Click(path));
        GameManager* const finished = gm;
        float last = shade->alpha();
        int frames = 0;
        // The loop runs until another GameManager is found. The cap of 120 frames turns a switch
        // that never comes into a failure at the check after the loop instead of an endless test.
        for (; engine::FindObjectOfType<GameManager>() == finished && frames < 120; ++frames) {
            tw.Step();
            EXPECT_GE(shade->alpha(), last)
                << "frame " << frames << ": the fade never opens on the old level";
            last = shade->alpha();
            // The panel has to stay while something of it can still be seen. Once the shade is
            // fully closed it may go at any frame.
            if (shade->alpha() < 1) {
                EXPECT_TRUE(Shown(panel)) << "frame " << frames << ": the panel stays up";
            }
        }
        ASSERT_NE(engine::FindObjectOfType<GameManager>(), finished) << "the next level is there";
        EXPECT_FLOAT_EQ(shade->alpha(), 1) << "closed as the next level comes in";
        tw.Step();
        EXPECT_FLOAT_EQ(shade->alpha(), 1) << "closed over the next level's first frame";
        EXPECT_FALSE(Shown(panel));
        tw.StepSeconds(1);
        EXPECT_FLOAT_EQ(shade->alpha(), 0) << "and open after it";
    }
}

// The finished level's panel is still up while the fade closes: pressing again changes nothing.
TEST_F(LevelEnd, ASecondPressUnderTheClosingFadeLeadsNowhereElse) {
    for (const char* second : {"Continue/NextButton", "Continue/MenuButton"}) {
        SCOPED_TRACE(second);
        Start();
        Root()->currentLevelInd = 1;
        Data().randomizeLevel = false;
        gm->StageEndNew();
        tw.StepSeconds(1.6);
        const std::string card = "ZunoPrefab/GameUI/LevelCompletedPanel/Card/";
        ASSERT_TRUE(engine::UI::Click(card + "Continue/NextButton"));
        // Three frames in, the fade has begun but the level has not been switched, so the second
        // press meets the old panel.
        tw.Step(3);
        // The result of this click is left unchecked, as either a refused or an ignored press will
        // do. What counts is the outcome: a second step forward would give level 3, and the menu
        // would have no GameManager.
        engine::UI::Click(card + second);
        tw.StepSeconds(1);
        EXPECT_EQ(Root()->currentLevelInd, 2);
        EXPECT_TRUE(engine::FindObjectOfType<GameManager>()) << "the next level, not the menu";
    }
}

// What a level end pays is in the wallet: the HUD's counter, the save and the menu's wallet read
// the same balance after it.
TEST_F(LevelEnd, TheHudTheSaveAndTheMenuWalletAgreeAfterEveryLevelEnd) {
    struct Case {
        const char* what;
        const char* scene;
        std::function<void(LevelEnd&)> act;
        int paid;
        const char* panel; // the completed panel's coins
    } cases[] = {
        // A won level pays its panel's coins and the 7 picked up on the way; a failed one only
        // what a claim grants.
        {"won without a hit", "Level", [](LevelEnd& t) { t.gm->StageEndNew(); }, 2000 + 7, "2000"},
        {"won after a hit", "Level",
         [](LevelEnd& t) {
             t.gm->_zunoPlayerController->_health = 60;
             t.gm->StageEndNew();
         },
         750 + 7, "750"},
        {"won with the coin offer", "Level",
         [](LevelEnd& t) {
             t.gm->_offerType = LevelEndOfferType::Coin;
             t.gm->StageEndNew();
             t.tw.StepSeconds(1.6); // the offer is on the open panel
             // The multiplier is set once the level end has drawn its own. At 3 the offer pays two
             // more shares of 7 + 50 coins, 114 in all, and the wallet grows by 2000 + 7 + 114 =
             // 2121.
             t.hud->doubleCoinMultiplayer = 3;
             t.hud->DoubleOfferEarned();
         },
         2000 + 7 + 2 * (7 + 50), "+114"}, // the level's coins, the collected and the completion's
        {"failed", "LevelLoss", [](LevelEnd& t) { t.hud->GameOver(1); }, 0, nullptr},
        {"failed and claimed", "LevelLoss",
         [](LevelEnd& t) {
             t.hud->GameOver(1);
             t.hud->GameOverClaimEarned();
         },
         10, nullptr},
        {"failed and claimed double", "LevelLoss",
         [](LevelEnd& t) {
             t.hud->GameOver(1);
             t.hud->GameOverClaimX2Earned();
         },
         20, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::test::TempDir data;
        engine::Platform::SetStore(engine::KeyValueStore::Open(data.path()));
        Start(c.scene);
        // Taken before the level's coins are added, so paid is the whole change from the level's
        // start to its end.
        const int before = Data().coinCount;
        gm->_collectedCoinCount = 7;
        gm->UpdateCoinCount();
        EXPECT_EQ(Text(hud->coinCountText), std::to_string(before + 7)) << "the level's coins on top";
        c.act(*this);
        const std::string wallet = std::to_string(before + c.paid);
        EXPECT_EQ(Data().coinCount, before + c.paid);
        EXPECT_EQ(SavedRecord(data.path())["coinCount"], before + c.paid);
        // After the end the counter shows the wallet alone. A player with 100 coins sees 107 in
        // play, and after a failed level without a claim 100 again, as the 7 collected were not
        // paid.
        EXPECT_EQ(Text(hud->coinCountText), wallet);
        tw.StepSeconds(1.6);
        // The failed cases have no completed panel, so they give a null pointer here and skip its
        // figure.
        if (c.panel) {
            EXPECT_EQ(Text(hud->levelCompletedCoinCountText), c.panel);
        }
        hud->MenuBtnExecute();
        // The menu is loaded behind the fade, and its CoinUI exists once that is through.
        tw.StepSeconds(1);
        CoinUI* menuWallet = engine::FindObjectOfType<CoinUI>();
        ASSERT_TRUE(menuWallet);
        EXPECT_EQ(Text(menuWallet->coinCountText), wallet);
    }
}

// A run that tries levels out plays on from the level it started at, and the save keeps the
// progress it had.
TEST_F(LevelEnd, NextLevelAfterAChosenLevelIsTheOneAfterItAndTheSavedProgressStays) {
    engine::test::TempDir data;
    engine::Platform::SetStore(engine::KeyValueStore::Open(data.path()));
    // These settings are static and are read as the level starts, so they must stand before Start
    // is called.
    GameManager::levelToStart = 3;
    GameManager::chosenLevels = true;
    StartOperations::keepStoredProgress = true;
    Start();
    EXPECT_EQ(Root()->currentLevelInd, 3);
    hud->LevelCompleted();
    // Level 3 is completed, yet the record still says 1: in such a run the live progress and the
    // stored progress are kept apart.
    EXPECT_EQ(SavedRecord(data.path())["levelInd"], 1);
    hud->NextLevelExecute();
    tw.StepSeconds(1); // through the fade
    EXPECT_EQ(Root()->currentLevelInd, 4);
    hud->RetryLevelExecute();
    tw.StepSeconds(1);
    EXPECT_EQ(Root()->currentLevelInd, 4) << "a retry plays the same level";
    // Quitting saves as well, so the record is read once more to see that this last save does not
    // let the run's progress in either.
    tw.world().SendApplicationQuit();
    EXPECT_EQ(SavedRecord(data.path())["levelInd"], 1);
    EXPECT_EQ(SavedRecord(data.path())["randomizeLevel"], false);
}

// The panels survive the level loads with the HUD: each level end must open them as new, whatever
// the one before granted.
TEST_F(LevelEnd, APanelAfterAGrantedOneShowsItsOwnLevelsValuesAndOffers) {
    const char* card = "ZunoPrefab/GameUI/LevelCompletedPanel/Card/";
    Start();
    gm->_offerType = LevelEndOfferType::Gem;
    gm->StageEndNew();
    tw.StepSeconds(1.6);
    // The offer covers the 3 gems of the completion. At 2 it adds one more share, 3 * (2 - 1) = 3,
    // and the text gets its plus sign.
    hud->doubleGemMultiplayer = 2;
    ASSERT_TRUE(engine::UI::Click(std::string(card) + "OfferButton"));
    EXPECT_EQ(Text(hud->levelCompletedGemCountText), "+3") << "the bonus reads as a reward";
    ASSERT_TRUE(engine::UI::Click(std::string(card) + "Continue/NextButton"));
    tw.StepSeconds(1);
    gm = engine::FindObjectOfType<GameManager>();
    ASSERT_TRUE(gm);
    // The new level gets one frame to start before its health and tally are set by hand, so its
    // start cannot overwrite them.
    tw.Step();
    gm->_zunoPlayerController->_health = 100;
    gm->_collectedGemCount = 2;
    gm->StageEndNew();
    tw.StepSeconds(1.6);
    EXPECT_TRUE(Shown(hud->levelCompletedAnimator));
    EXPECT_TRUE(Shown(engine::GameObject::Find(std::string(card) + "OfferButton"))) << "a fresh offer";
    // A plain 5 is the 2 gems collected and the 3 of the completion. Neither the "+3" nor the used
    // offer of the level before may be left on the panel.
    EXPECT_EQ(Text(hud->levelCompletedGemCountText), "5");
    EXPECT_EQ(Text(hud->levelCompletedCoinCountText), "2000");
}

// The HUD outlives the level: the next level plays on, even through a stage event's wait before
// its end, however the last one ended.
TEST_F(LevelEnd, TheLevelEndSaysHowThisLevelEndedAndWhichPanelIsUp) {
    using Shown = UIManager::LevelEndShown;
    // Within this test Shown names the HUD's report type and hides the fixture's visibility helper
    // of the same name.
    struct Case {
        const char* scene;
        Shown::Outcome outcome;
        Shown::Panel panel;
        const char* button;
    } cases[] = {
        {"Level", Shown::Outcome::Completed, Shown::Panel::LevelCompleted,
         "LevelCompletedPanel/Card/Continue/NextButton"},
        {"LevelLoss", Shown::Outcome::Failed, Shown::Panel::GameOver,
         "GameOverPanel/Card/Continue/RetryButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Start(c.scene);
        EXPECT_EQ(hud->LevelEnd().outcome, Shown::Outcome::Playing);
        if (c.outcome == Shown::Outcome::Completed) {
            gm->StageEndNew();
        } else {
            hud->GameOver(1);
        }
        EXPECT_EQ(hud->LevelEnd().outcome, c.outcome);
        // The outcome is reported at once and the panel only when it is up, so for a moment the
        // level is over with no panel to press.
        EXPECT_EQ(hud->LevelEnd().panel, Shown::Panel::None) << "the panel opens a moment later";
        tw.StepSeconds(1.6);
        EXPECT_EQ(hud->LevelEnd().panel, c.panel);
        ASSERT_TRUE(engine::UI::Click(std::string("ZunoPrefab/GameUI/") + c.button));
        GameManager* const finished = gm;
        // Steps frame by frame to stop right at the switch, with the same cap of 120 frames
        // against a level that never comes.
        for (int frames = 0; engine::FindObjectOfType<GameManager>() == finished && frames < 120; ++frames)
            tw.Step();
        ASSERT_NE(engine::FindObjectOfType<GameManager>(), finished);
        tw.Step();
        // A succeeding stage event finishes the level a quarter of a second before the HUD ends it.
        GameManager::levelFinished = true;
        // The shared levelFinished flag is not enough to call the level ended, and the last
        // level's outcome must not come back either: until the HUD itself ends this level it
        // reports Playing and no panel.
        EXPECT_EQ(hud->LevelEnd().outcome, Shown::Outcome::Playing);
        EXPECT_EQ(hud->LevelEnd().panel, Shown::Panel::None);
    }
}

} // namespace
} // namespace game::test
