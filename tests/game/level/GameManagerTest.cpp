/*
 * Drives the game manager through whole level starts and checks what follows: which level loads,
 * how the countdown ends it, and what choices, new rounds, music, state changes and lightning do.
 * A test starts or reloads a scene, steps the test world, then reads the records kept along the
 * way: the HUD's calls and text, sounds, haptic pulses and the log. The root object and its data
 * outlive a scene load, so several tests set fields on them and load again to steer the next
 * start. Levels and configuration have to be written before the start that reads them.
 */
#include "tests/game/GameFixture.h"

#include "engine/content/SceneManager.h"
#include "engine/core/Random.h"
#include "engine/render/Light.h"
#include "game/audio/GiveMeTheMusic.h"
#include "game/camera/CameraFollow.h"
#include "game/level/LevelManagerSimple.h"
#include "game/player/ZunoPlayerController.h"
#include "game/ui/UIManager.h"

namespace game::test {
namespace {

using engine::LogLevel;

using Texts = std::vector<std::string>;

// The root's address is kept over both loads, so the checks prove that the same object survives,
// not just one with equal fields. restartLevel decides what the next start does with
// levelRestartCount: true leaves the 2 standing, false brings it to 0.
TEST_F(GameFixture, ALevelStartCreatesTheRootOnceAndKeepsItAcrossLoads) {
    StartLevel();
    ASSERT_NE(Root(), nullptr) << tw.log().Text();
    EXPECT_EQ(engine::FindObjectsOfType<ZunoPrefab>().size(), 1u);
    ZunoPrefab* root = Root();
    root->levelRestartCount = 2;
    root->restartLevel = true;
    engine::SceneManager::For(tw.world()).LoadScene("Level");
    tw.Step(2);
    EXPECT_EQ(engine::FindObjectsOfType<ZunoPrefab>().size(), 1u);
    EXPECT_EQ(Root(), root);
    EXPECT_EQ(root->levelRestartCount, 2) << "a retry keeps the restart count";
    root->restartLevel = false;
    engine::SceneManager::For(tw.world()).LoadScene("Level");
    tw.Step(2);
    EXPECT_EQ(root->levelRestartCount, 0) << "any other level start resets it";
    EXPECT_TRUE(tw.log().Contains("Yok"));
}

// One row of the level table. levelInd is a position in order counted from 1: with [5, 9, 11, ...]
// and levelInd 3, Level11 loads. minRandom is such a position too, so 8 in an order of ten allows
// positions 8 to 10, here the resources 6, 7 and 8. randomizeAfter is the flag expected in the
// data once the level has started.
struct PickCase {
    const char* order;
    int levelInd;
    bool randomize;
    int minRandom;
    std::vector<int> allowed; // resource numbers that may load
    bool randomizeAfter;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PickCase; without it a failing row would be printed as raw bytes.
void PrintTo(const PickCase& c, std::ostream* os) {
    *os << "order " << c.order << ", level " << c.levelInd;
    if (c.randomize) *os << ", drawn from " << c.minRandom;
}

class LevelPick : public GameFixture, public ::testing::WithParamInterface<PickCase> {};

TEST_P(LevelPick, LoadsTheLevelOfTheLevelOrder) {
    const PickCase& c = GetParam();
    WriteConfig(c.order, c.minRandom);
    // Twelve levels exist, more than any order in the table names, so a wrong pick shows up as a
    // wrong number and not as a level that could not load.
    for (int n = 1; n <= 12; ++n) WriteLevel(n, 1, 6);
    std::set<int> seen;
    for (int seed = 0; seed < 40; ++seed) {
        engine::Random::InitState(seed);
        // Clearing the store keeps the previous seed's saved data out of this draw. The first load
        // only serves to have a root whose data can be set; the second load is the one under test.
        engine::Platform::store().DeleteAll();
        engine::SceneManager::For(tw.world()).LoadScene("Level");
        tw.Step();
        if (!Root()) Instantiate(engine::Resources::Load("ZunoPrefab"));
        Data().levelInd = c.levelInd;
        Data().randomizeLevel = c.randomize;
        engine::SceneManager::For(tw.world()).LoadScene("Level");
        tw.Step(2);
        std::string loaded;
        // The numbers of all levels found are joined into one string, so two levels loaded
        // together, say 4 and 7, read as 47 and fail the check against the allowed ones.
        for (int n = 1; n <= 12; ++n)
            if (tw.Find("Level" + std::to_string(n))) loaded += std::to_string(n);
        ASSERT_FALSE(loaded.empty());
        int n = std::stoi(loaded);
        EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), n), c.allowed.end()) << "loaded Level" << n;
        seen.insert(n);
        EXPECT_EQ(Data().randomizeLevel, c.randomizeAfter);
        EXPECT_EQ(Data().lastPlayedLevelInd, Root()->currentLevelInd);
        // Without a draw the seed changes nothing, so one round is enough.
        if (!c.randomize) break;
    }
    if (c.randomize && c.randomizeAfter) {
        EXPECT_EQ(seen.size(), c.allowed.size()) << "every level of the range can be drawn";
    }
}

// The third row asks for a random level while levelInd 4 lies below the lowest random position 8:
// it gets the fourth entry, Level1, and the flag goes off. Position 99 in an order of three loads
// the last entry. In the last two rows a minRandom of 0 acts as 1, so all three levels can come,
// and 9 acts as 3, which leaves Level2 alone.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelPick,
    ::testing::Values(PickCase{"[5, 9, 11, 1, 2, 3, 4, 6, 7, 8]", 3, false, 1, {11}, false},
                      PickCase{"[5, 9, 11, 1, 2, 3, 4, 6, 7, 8]", 10, true, 8, {6, 7, 8}, true},
                      PickCase{"[5, 9, 11, 1, 2, 3, 4, 6, 7, 8]", 4, true, 8, {1}, false},
                      PickCase{"[4, 7, 2]", 3, false, 1, {2}, false},
                      PickCase{"[4, 7, 2]", 99, false, 1, {2}, false},
                      // A lowest random level outside the order is made sound when the configuration loads.
                      PickCase{"[4, 7, 2]", 3, true, 0, {4, 7, 2}, true},
                      PickCase{"[4, 7, 2]", 3, true, 9, {2}, true}));

TEST_F(GameFixture, AnOutOfRangeRandomStartIsReportedAndTheLevelStillStarts) {
    WriteConfig("[4, 7, 2]", 0);
    StartLevel();
    EXPECT_NE(tw.Find("Level4"), nullptr) << tw.log().Text();
    EXPECT_TRUE(
        tw.log().Contains("Config/GameConfig.json at /fields/minRandomLevelStart: the lowest random level "
                          "must be between 1 and the number of levels (3), got 0; random levels start at 1",
                          engine::LogLevel::Warning))
        << tw.log().Text();
    // The corrected value replaces the 0 in the loaded configuration, so whoever reads it later
    // sees 1.
    EXPECT_EQ(Root()->gameConfig->minRandomLevelStart, 1);
}

TEST_F(GameFixture, TheCountdownFailsTheLevelAtOneNotZero) {
    GameManager* gm = StartLevel();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(Hud()->countDownText, "5") << "the first frame already counted 0.02 s off 6";
    // About 5.98 s are left after the start; 4.9 s later it is 1.08, still above the limit of 1,
    // and another 0.2 s brings it to 0.88, which fails the level.
    tw.StepSeconds(4.9);
    EXPECT_FALSE(GameManager::levelFinished);
    tw.StepSeconds(0.2);
    EXPECT_TRUE(GameManager::levelFinished);
    EXPECT_EQ(Count("GameOver(1)"), 1);
    EXPECT_EQ(Count("TimeUp"), 1);
    EXPECT_EQ(Hud()->countDownText, "") << "no 1 left standing once the time is up";
    float spent = Data().levelGameOverSeconds;
    EXPECT_NEAR(spent, 5.0f, 0.05f);
    tw.StepSeconds(2);
    EXPECT_EQ(Count("GameOver(1)"), 1) << "a finished level does not fail again";
    EXPECT_EQ(Data().levelGameOverSeconds, spent) << "nor count its time";
}

TEST_F(GameFixture, SlowMotionSlowsTheCountdown) {
    StartLevel();
    engine::Time::SetTimeScale(0.5f);
    // At half speed 9.5 s take 4.75 s off the countdown and leave about 1.2; the next 0.7 s take
    // another 0.35 and cross the limit of 1.
    tw.StepSeconds(9.5);
    EXPECT_FALSE(GameManager::levelFinished);
    tw.StepSeconds(0.7);
    EXPECT_TRUE(GameManager::levelFinished);
}

TEST_F(GameFixture, LevelStartSetsUpTheFirstStage) {
    GameManager* gm = StartLevel();
    auto* lm = gm->_levelManager.get();
    ASSERT_EQ(lm->stages.size(), 2u);
    ZunoPlayerController* player = gm->_zunoPlayerController.get();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->_health, 100) << "the player is set up";
    EXPECT_EQ(player->transform().position(), engine::Vector3(0, 1.5f, 0))
        << "the first set-up places the player even with dontUsePlayerPosition";
    EXPECT_FLOAT_EQ(player->groundYPos, 1.5f);
    auto* cam = engine::FindObjectOfType<CameraFollow>();
    EXPECT_EQ(cam->_defaultCamSetup, lm->stages[0].cameraSetup) << "the stage's camera record is shared";
    EXPECT_TRUE(lm->stages[0].stageObjects->activeSelf());
    EXPECT_FALSE(lm->stages[1].stageObjects->activeSelf());
    EXPECT_TRUE(Root()->gameUI->activeSelf());
    EXPECT_EQ(gm->_collectGoldFX.size(), 10u);
    EXPECT_EQ(Pulses(), (Texts{"kind 4"})) << "light impact";
    EXPECT_EQ(Count("SetButtonsNew(0)"), 1);
    EXPECT_EQ(Hud()->calls.back(), "UpdateCountDownTimer");

    // A stage trigger sets the same stage up again and leaves the player where it is.
    player->transform().SetPosition({3, 0, 3});
    // Passing false is what spares the player's position here; the start above did place the
    // player.
    gm->StageSetup(false);
    EXPECT_EQ(player->transform().position(), engine::Vector3(3, 0, 3));
}

TEST_F(GameFixture, ALevelWithoutAPlayerReadsNoPlayerSetup) {
    WriteLevel(4, 2, 6, false);
    GameManager* gm = StartLevel();
    EXPECT_EQ(gm->_zunoPlayerController.get(), nullptr);
    // The first test finds this line in the log of a level with a player, so its absence shows
    // that the player's set-up was skipped.
    EXPECT_FALSE(tw.log().Contains("Yok"));
    EXPECT_FALSE(gm->_levelManager->stages[0].playerPosition);
    // An orbit needs someone to orbit: the rig stays as the scene placed it.
    EXPECT_FALSE(engine::FindObjectOfType<CameraFollow>()->_currentCamSetup);
}

struct ChoiceCase {
    int option;
    const char* line; // nullptr: no line
};

TEST_F(GameFixture, ChoosingAnOption) {
    const ChoiceCase cases[] = {
        {0, "Boxer Selected"}, {1, "Karateka  Selected"}, {2, "Sumo Selected"}, {5, nullptr}};
    GameManager* gm = StartLevel();
    // The game's own lines; the headless haptics service logs what it plays besides.
    auto gameLines = [&] {
        Texts out;
        for (const auto& e : tw.log().entries)
            if (e.message.rfind("Haptics: ", 0) != 0) out.push_back(e.message);
        return out;
    };
    // All options are chosen in the same level with no new round between them, so a further choice
    // replaces the one before. Option 5 stands for a number without a fighter: it is still
    // recorded and pauses the countdown, but brings no line, no sound and no answering pulse.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        tw.log().Clear();
        ClearSounds();
        ClearPulses();
        gm->ChooseOption(c.option);
        EXPECT_TRUE(gm->optionSelected);
        EXPECT_EQ(gm->ourSelection, c.option);
        EXPECT_EQ(Hud()->countDownText, "");
        if (c.line) {
            EXPECT_EQ(gameLines(), Texts{c.line});
            EXPECT_EQ(Pulses(), (Texts{"kind 5", "kind 4"})) << "medium, then the player answers with light";
            // Each known option has its own sound, seven above its number: 0 plays 7, 1 plays 8
            // and 2 plays 9.
            EXPECT_EQ(SoundIds(), (std::vector<int>{c.option + 7}));
        } else {
            EXPECT_EQ(Pulses(), (Texts{"kind 5"}));
            EXPECT_TRUE(gameLines().empty()) << tw.log().Text();
            EXPECT_TRUE(SoundIds().empty());
        }
    }
    float left = gm->_levelManager->countDownTimerDecrease;
    // Ten seconds outlast the 6 s the level gives, so a countdown still running would have failed
    // it by now.
    tw.StepSeconds(10);
    EXPECT_EQ(gm->_levelManager->countDownTimerDecrease, left) << "a choice pauses the countdown";
    EXPECT_FALSE(GameManager::levelFinished);
}

TEST_F(GameFixture, ANewRoundStartsOnlyWhenTheSceneCallsWithOne) {
    GameManager* gm = StartLevel();
    tw.StepSeconds(2);
    gm->ChooseOption(1);
    tw.log().Clear();
    // With 0 the call writes its line and leaves the choice as it is. With 1, below, the choice is
    // cleared, neither side can be hit and the countdown is back at its full 6 s although 2 s had
    // been used.
    gm->ReturnStartPosition(0);
    EXPECT_EQ(tw.log().Text(), "info: ReturnStartPosition\n");
    EXPECT_TRUE(gm->optionSelected);
    gm->ActivateGettingHit();
    gm->ReturnStartPosition(1);
    EXPECT_FALSE(gm->optionSelected);
    EXPECT_FALSE(gm->zunoPlayerCanHit || gm->opponetCanHit);
    EXPECT_EQ(gm->_levelManager->countDownTimerDecrease, 6.0f);
    EXPECT_TRUE(gm->_zunoPlayerController->isMovingToward()) << "the player walks back to its mark";
    EXPECT_EQ(Count("SetButtons(000)"), 1);
}

TEST_F(GameFixture, MusicStartsOncePerLevel) {
    GameManager* gm = StartLevel();
    auto* music = engine::FindObjectOfType<GiveMeTheMusic>();
    EXPECT_TRUE(music->musicEnd);
    gm->StartMusic();
    // The second call must add no clip; musicEnd, true until the first call, is false from then
    // on.
    gm->StartMusic();
    EXPECT_EQ(MusicClips(), (Texts{"Music1"})) << "the first stage's music";
    EXPECT_FALSE(music->musicEnd);
}

TEST_F(GameFixture, GameStateProperty) {
    GameManager* gm = StartLevel();
    EXPECT_EQ(gm->GameState(), GameType::GameState::GAME);
    EXPECT_THROW(gm->SetGameStateValue(6), std::out_of_range);
    EXPECT_THROW(gm->SetGameStateValue(-1), std::out_of_range);
    gm->SetGameState(GameType::GameState::PREPARE);
    EXPECT_EQ(Hud()->calls.back(), "UpdateCountDownTimer");
    gm->SetGameState(GameType::GameState::SUCCESS);
    // Success is not immediate: nothing may be logged after 0.2 s, and everything must have
    // happened after 0.3 s. Shortening the first step or lengthening the delay past 0.3 s would
    // make one of the two checks meaningless or false.
    tw.StepSeconds(0.2);
    EXPECT_FALSE(tw.log().Contains("geldimmm"));
    tw.StepSeconds(0.1);
    EXPECT_TRUE(tw.log().Contains("geldimmm"));
    EXPECT_EQ(Count("LevelCompleted"), 1);
    EXPECT_EQ(gm->_totalCoinCount, 50);
    EXPECT_EQ(gm->_totalGemCount, 3);
}

TEST_F(GameFixture, AFailedArenaEndsTheLevel) {
    GameManager* gm = StartLevel();
    gm->SetGameState(GameType::GameState::FAILED);
    // Failure takes effect inside the call, so no step is needed before the checks, unlike
    // success.
    EXPECT_EQ(Count("GameOver(1)"), 1);
    EXPECT_TRUE(GameManager::levelFinished);
}

TEST_F(GameFixture, AStageIndexPastTheLastStageCompletesTheLevel) {
    StartLevel();
    // The level has two stages, so 2 is the first index without one.
    Root()->currentStage = 2;
    engine::SceneManager::For(tw.world()).LoadScene("Level");
    tw.Step(2);
    EXPECT_EQ(Count("LevelCompleted"), 1);
    EXPECT_EQ(Root()->currentStage, 0) << "a level start takes the carried stage and resets it";
}

TEST_F(GameFixture, TestModeKeepsTheAuthoredStageAndLoadsNoLevel) {
    // The scene brings its own level, placed at stage 1. A single LevelManagerSimple afterwards
    // means that nothing was loaded next to it.
    tw.WriteContent("Scenes/TestLevel.json", R"({"objects": [
        {"name": "GameManager", "components": [{"type": "GameManager", "fields": {"test": true}}]},
        {"template": "Levels/Level7", "overrides": {"LevelManagerSimple": {"stageIndex": 1}}}]})");
    GameManager* gm = StartLevel("TestLevel");
    EXPECT_EQ(gm->_levelManager->stageIndex, 1);
    EXPECT_EQ(engine::FindObjectsOfType<LevelManagerSimple>().size(), 1u);
    EXPECT_EQ(Data().lastPlayedLevelInd, 10) << "test mode does not write the last played level";
}

TEST_F(GameFixture, LightningFlashesTheSunThenThunders) {
    tw.WriteContent("Scenes/Stormy.json", R"({"objects": [
        {"name": "GameManager", "components": [{"type": "GameManager"}]},
        )" + SoundObject() + R"(,
        {"name": "Sun", "components": [{"type": "Light", "fields": {"intensity": 1.5}}]}]})");
    GameManager* gm = StartLevel("Stormy");
    auto* sun = tw.Find("Sun")->GetComponent<engine::Light>();
    ClearSounds();
    ClearPulses();
    gm->StartCoroutine(gm->Thunder());
    // The coroutine runs up to its first wait as soon as it is started, so the first flash is
    // visible before any step.
    EXPECT_EQ(sun->intensity, 100);
    std::set<float> seen;
    double thunderAt = -1;
    // The step limit ends the loop if the sound never comes; thunderAt then stays at -1 and the
    // assertion below reports it.
    for (int i = 0; i < 60 * 50 && thunderAt < 0; ++i) {
        tw.Step();
        seen.insert(sun->intensity);
        if (!SoundIds().empty()) thunderAt = tw.world().time().time;
    }
    // Exact floats can be compared because the light goes back to its authored 1.5 after a flash
    // and never fades through values between.
    EXPECT_EQ(seen, (std::set<float>{1.5f, 100.0f}));
    ASSERT_GT(thunderAt, 0) << "the thunder follows the flashes";
    // At the latest 3 times 0.6 s of flashing plus 0.7 s, so 2.5 s, with 0.05 s allowed for the
    // frame grid.
    EXPECT_LE(thunderAt, 3 * 0.6 + 0.7 + 0.05);
    EXPECT_EQ(SoundIds(), (std::vector<int>{53}));
    EXPECT_EQ(Pulses(), (Texts{"pulse 0.5 0.05"}));
    double nextFlash = -1;
    for (int i = 0; i < 60 * 25 && nextFlash < 0; ++i) {
        tw.Step();
        if (sun->intensity == 100) nextFlash = tw.world().time().time;
    }
    EXPECT_GE(nextFlash - thunderAt, 15.0 - 0.03) << "15 to 22 s of quiet before the next storm";
    EXPECT_LE(nextFlash - thunderAt, 22.0 + 0.03);
}

TEST_F(GameFixture, QuitControlStopsRunningActionsOnceTheGameQuits) {
    StartLevel();
    int runs = 0;
    GameManager::QuitControl([&] { ++runs; });
    tw.world().SendApplicationQuit();
    // The second action is dropped, not put off: runs stays at the 1 from before the quit.
    GameManager::QuitControl([&] { ++runs; });
    EXPECT_EQ(runs, 1);
}

} // namespace
} // namespace game::test
