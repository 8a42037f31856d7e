#include "tests/game/GameFixture.h"

#include "engine/reflect/JsonRecord.h"
#include "game/data/StartOperations.h"

namespace game::test {
namespace {

using engine::Json;
using engine::KeyValueStore;
using engine::Platform;

// The root object on its own, as a level start creates it.
struct SaveFixture : GameFixture {
    engine::test::TempDir data;
    void UseDiskStore() { Platform::SetStore(KeyValueStore::Open(data.path())); }
    ZunoPrefab* Boot() {
        tw.content().ClearCache(); // a new application run gets a fresh player record
        engine::GameObject* go = tw.Instantiate("ZunoPrefab");
        EXPECT_NE(go, nullptr) << tw.log().Text();
        return go->GetComponent<ZunoPrefab>();
    }
    // An application run ends: the quit event, then every object goes.
    void Quit() {
        tw.world().SendApplicationQuit();
        tw.world().DestroySceneObjects();
        for (const auto& go : tw.world().objects()) engine::Destroy(go.get());
        tw.Step();
    }
    Json Stored() { return Json::parse(Platform::store().GetString("GameDatas")); }
};

TEST_F(SaveFixture, AFirstRunGetsItsStartValuesButWritesNothingUntilPauseOrQuit) {
    ZunoPrefab* root = Boot();
    const GameDatas& d = *root->gameData;
    EXPECT_EQ(d.levelInd, 1);
    EXPECT_EQ(d.musicVolume, 0.5f);
    EXPECT_EQ(d.soundFXVolume, 1.0f);
    EXPECT_TRUE(d.soundOn && d.music && d.haptic && d.notification);
    EXPECT_EQ(d.coinCount, 100);
    EXPECT_EQ(d.gemCount, 5);
    EXPECT_EQ(d.lastPlayedLevelInd, 10);
    EXPECT_EQ(d.lastLoginTime, "20261223070509");
    EXPECT_EQ(Platform::store().GetString("DownloadDate"), "20261223");
    EXPECT_FALSE(Platform::store().HasKey("GameDatas"));

    tw.world().SendApplicationPause(false);
    EXPECT_FALSE(Platform::store().HasKey("GameDatas")) << "resuming saves nothing";
    tw.world().SendApplicationPause(true);
    ASSERT_TRUE(Platform::store().HasKey("GameDatas"));
    std::vector<std::string> members;
    Json stored = Stored();
    for (auto it = stored.begin(); it != stored.end(); ++it) members.push_back(it.key());
    EXPECT_EQ(members, (std::vector<std::string>{
                           "coinCount", "gemCount", "soundOn", "haptic", "music", "notification",
                           "musicVolume", "soundFXVolume", "levelInd", "lastPlayedLevelInd", "randomizeLevel",
                           "totalSeconds", "sessionSeconds", "levelGameOverSeconds", "levelCompletedSeconds",
                           "lastLoginTime", "secretButtonClickCount"}));
}

TEST_F(SaveFixture, PausingTwiceSavesTwice) {
    ZunoPrefab* root = Boot();
    tw.world().SendApplicationPause(true);
    root->gameData->coinCount = 777;
    tw.world().SendApplicationPause(true);
    EXPECT_EQ(Stored()["coinCount"], 777);
}

TEST_F(SaveFixture, PlayTimeGrowsAcrossRunsWhileTheSessionStartsAtZero) {
    UseDiskStore();
    Boot();
    tw.StepSeconds(2);
    Quit();
    float total = Stored()["totalSeconds"].get<float>();
    EXPECT_NEAR(total, 2.0f, 0.03f);

    clock->Advance(3600);
    UseDiskStore();
    ZunoPrefab* root = Boot();
    EXPECT_EQ(root->gameData->sessionSeconds, 0);
    EXPECT_EQ(root->gameData->totalSeconds, total);
    EXPECT_EQ(root->gameData->lastLoginTime, "20261223080509");
    engine::Time::SetTimeScale(0.5f);
    tw.StepSeconds(2);
    EXPECT_NEAR(root->gameData->sessionSeconds, 1.0f, 0.03f) << "play time counts game time";
    Quit();
    EXPECT_NEAR(Stored()["totalSeconds"].get<float>(), 3.0f, 0.05f);
    EXPECT_EQ(Platform::store().GetString("DownloadDate"), "20261223") << "the first start's date is kept";
}

TEST_F(SaveFixture, AnOlderRecordLoadsAndTheCountersStartAtZero) {
    Platform::store().SetString(
        "GameDatas",
        R"({"coinCount": 42, "levelInd": 3, "secretButtonClickCount": 9, "sessionSeconds": 55})");
    ZunoPrefab* root = Boot();
    EXPECT_EQ(root->gameData->coinCount, 42);
    EXPECT_EQ(root->gameData->levelInd, 3);
    EXPECT_EQ(root->gameData->secretButtonClickCount, 0);
    EXPECT_EQ(root->gameData->sessionSeconds, 0);
    EXPECT_EQ(tw.log().Count(engine::LogLevel::Error), 0);
}

struct BadRecord {
    const char* stored;
    int coins;    // expected after loading
    int levelInd; // expected after loading
};

TEST_F(SaveFixture, ADamagedRecordNeitherCrashesNorLosesProgress) {
    const BadRecord cases[] = {
        {R"({"coinCount": 42, "levelInd": "three"})", 42, 0},
        {R"({"coinCount": 42, "levelInd": 3, "musicVolume": [1]})", 42, 3},
        {R"({"coinCount": 4)", 100, 1},
        {"not json at all", 100, 1},
        {R"([1, 2, 3])", 100, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Platform::SetStore(KeyValueStore::OpenInMemory());
        Platform::store().SetString("GameDatas", c.stored);
        tw.log().Clear();
        ZunoPrefab* root = Boot();
        EXPECT_EQ(root->gameData->coinCount, c.coins);
        EXPECT_EQ(root->gameData->levelInd, c.levelInd);
        EXPECT_EQ(tw.log().Count(engine::LogLevel::Error), 1) << tw.log().Text();
        EXPECT_EQ(Platform::store().GetString(StartOperations::kUnreadableKey), c.stored);
        Destroy(&root->gameObject());
        tw.Step();
    }
}

} // namespace
} // namespace game::test
