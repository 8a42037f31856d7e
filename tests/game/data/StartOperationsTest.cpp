/*
 * Runs the root prefab through starts, pauses and quits, and checks what becomes of the player
 * record stored under "GameDatas". A start reads the record from the platform store into gameData;
 * a pause or quit event writes it back, and the tests read the stored text to compare. The
 * platform store is the state that links one run to the next, so a test either keeps it to show a
 * restart or replaces it to isolate a case. Damaged records are planted in the store before the
 * start, because loading is what sets unreadable text aside under separate keys.
 */
#include "tests/game/GameFixture.h"

#include "engine/reflect/JsonRecord.h"
#include "engine/testing/StoreFiles.h"
#include "game/data/StartOperations.h"

#include <filesystem>
#include <map>
#include <optional>

namespace game::test {
namespace {

using engine::Json;
using engine::KeyValueStore;
using engine::Platform;

// The root object on its own, as a level start creates it.
struct SaveFixture : GameFixture {
    engine::test::TempDir data;
    // Opening the same directory again gives a new store over the same files, which is how a
    // record passes from one run to the next through the disk.
    void UseDiskStore() { Platform::SetStore(KeyValueStore::Open(data.path())); }
    ZunoPrefab* Boot() {
        tw.content().ClearCache(); // a new application run gets a fresh player record
        engine::GameObject* go = tw.Instantiate("ZunoPrefab");
        EXPECT_NE(go, nullptr) << tw.log().Text();
        return go->GetComponent<ZunoPrefab>();
    }
    // An application run ends: the quit event, then every object goes.
    void Quit() {
        // The quit event must come before the destruction, since the save needs the root and its
        // gameData alive.
        tw.world().SendApplicationQuit();
        tw.world().DestroySceneObjects();
        // Takes the objects that DestroySceneObjects leaves. The loop walks the world's own list,
        // so it relies on Destroy not shrinking that list before the step below.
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
    // The first eight digits of the login time. This key is written at the start itself, unlike
    // the record, which must still be absent on the next line.
    EXPECT_EQ(Platform::store().GetString("DownloadDate"), "20261223");
    EXPECT_FALSE(Platform::store().HasKey("GameDatas"));

    tw.world().SendApplicationPause(false);
    EXPECT_FALSE(Platform::store().HasKey("GameDatas")) << "resuming saves nothing";
    tw.world().SendApplicationPause(true);
    ASSERT_TRUE(Platform::store().HasKey("GameDatas"));
    std::vector<std::string> members;
    Json stored = Stored();
    for (auto it = stored.begin(); it != stored.end(); ++it) members.push_back(it.key());
    // Comparing vectors checks the order too. The expected order is not alphabetical, so Json has
    // to keep members as they were written; adding, dropping or moving a saved member means
    // updating this list.
    EXPECT_EQ(members, (std::vector<std::string>{
                           "coinCount", "gemCount", "soundOn", "haptic", "music", "notification",
                           "musicVolume", "soundFXVolume", "levelInd", "lastPlayedLevelInd", "randomizeLevel",
                           "totalSeconds", "sessionSeconds", "levelGameOverSeconds", "levelCompletedSeconds",
                           "lastLoginTime", "secretButtonClickCount"}));
}

TEST_F(SaveFixture, PausingTwiceSavesTwice) {
    ZunoPrefab* root = Boot();
    tw.world().SendApplicationPause(true);
    // Changed between the two pauses, so 777 can only reach the store if the second pause writes
    // the record again.
    root->gameData->coinCount = 777;
    tw.world().SendApplicationPause(true);
    EXPECT_EQ(Stored()["coinCount"], 777);
}

TEST_F(SaveFixture, PlayTimeGrowsAcrossRunsWhileTheSessionStartsAtZero) {
    UseDiskStore();
    Boot();
    tw.StepSeconds(2);
    Quit();
    double total = Stored()["totalSeconds"].get<double>();
    EXPECT_NEAR(total, 2.0, 0.03);

    // Moves the wall clock only: the login time goes from 07:05:09 to exactly 08:05:09, so the two
    // seconds stepped above do not count in it.
    clock->Advance(3600);
    UseDiskStore();
    ZunoPrefab* root = Boot();
    EXPECT_EQ(root->gameData->sessionSeconds, 0);
    // Exact equality: the double must come through the text and the disk without rounding.
    EXPECT_EQ(root->gameData->totalSeconds, total);
    EXPECT_EQ(root->gameData->lastLoginTime, "20261223080509");
    // Two stepped seconds at half speed are 1 s of play, which brings the total from about 2 to
    // about 3.
    engine::Time::SetTimeScale(0.5f);
    tw.StepSeconds(2);
    EXPECT_NEAR(root->gameData->sessionSeconds, 1.0, 0.03) << "play time counts game time";
    Quit();
    EXPECT_NEAR(Stored()["totalSeconds"].get<double>(), 3.0, 0.05);
    EXPECT_EQ(Platform::store().GetString("DownloadDate"), "20261223") << "the first start's date is kept";
}

TEST_F(SaveFixture, AnOlderRecordLoadsAndTheCountersStartAtZero) {
    Platform::store().SetString(
        "GameDatas",
        R"({"coinCount": 42, "levelInd": 3, "secretButtonClickCount": 9, "sessionSeconds": 55})");
    ZunoPrefab* root = Boot();
    EXPECT_EQ(root->gameData->coinCount, 42);
    EXPECT_EQ(root->gameData->levelInd, 3);
    // The stored 9 and 55 are ignored, as these two counters belong to one run, while members the
    // record lacks cause no error.
    EXPECT_EQ(root->gameData->secretButtonClickCount, 0);
    EXPECT_EQ(root->gameData->sessionSeconds, 0);
    EXPECT_EQ(tw.log().Count(engine::LogLevel::Error), 0);
}

struct BadRecord {
    const char* stored;
    // Expected after loading: a member that does not read takes its first-run value.
    int coins;
    int levelInd;
    // Missing and unreadable differ here: a readable object without musicVolume gives 1, but one
    // holding [1] gives the first-run 0.5. Text that is no object at all also gives 0.5.
    float musicVolume;
};

TEST_F(SaveFixture, ADamagedRecordNeitherCrashesNorLosesProgress) {
    const BadRecord cases[] = {
        {R"({"coinCount": 42, "levelInd": "three"})", 42, 1, 1},
        {R"({"coinCount": 42, "levelInd": 2.5, "musicVolume": 0.25})", 42, 1, 0.25f},
        {R"({"coinCount": 42, "levelInd": 3, "musicVolume": [1]})", 42, 3, 0.5f},
        // A number past any range costs only its own member.
        {R"({"coinCount": 1e400, "levelInd": 3, "musicVolume": 0.25})", 100, 3, 0.25f},
        {R"({"coinCount": 42, "levelInd": -1e999, "musicVolume": 0.25, "lastLoginTime": "1e400"})", 42, 1,
         0.25f},
        {R"({"coinCount": 4)", 100, 1, 0.5f},
        {"not json at all", 100, 1, 0.5f},
        {R"([1, 2, 3])", 100, 1, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // A new store for each case, so the copy set aside is numbered 1 every time.
        Platform::SetStore(KeyValueStore::OpenInMemory());
        Platform::store().SetString("GameDatas", c.stored);
        tw.log().Clear();
        ZunoPrefab* root = Boot();
        EXPECT_EQ(root->gameData->coinCount, c.coins);
        EXPECT_EQ(root->gameData->levelInd, c.levelInd);
        EXPECT_EQ(root->gameData->musicVolume, c.musicVolume);
        // One error for each damaged record, whether a single member or the whole text fails to
        // read.
        EXPECT_EQ(tw.log().Count(engine::LogLevel::Error), 1) << tw.log().Text();
        EXPECT_TRUE(tw.log().Contains("GameDatas.unreadable.1", engine::LogLevel::Error)) << tw.log().Text();
        EXPECT_EQ(Platform::store().GetString("GameDatas.unreadable.1"), c.stored);
        Destroy(&root->gameObject());
        tw.Step();
    }
}

// The unreadable versions of the record the store keeps, by key.
std::map<std::string, std::string> Kept() {
    std::map<std::string, std::string> kept;
    // rfind with position 0 matches only at the start of the key, so this takes the bare key and
    // the numbered ones alike.
    for (const auto& key : Platform::store().Keys())
        if (key.rfind(StartOperations::kUnreadableKey, 0) == 0) kept[key] = Platform::store().GetString(key);
    return kept;
}

TEST_F(SaveFixture, EveryUnreadableVersionIsKept) {
    // An earlier build kept one version under the bare key.
    Platform::store().SetString("GameDatas.unreadable", "kept by an earlier build");
    std::map<std::string, std::string> expected = {{"GameDatas.unreadable", "kept by an earlier build"}};
    for (int run = 1; run <= 3; ++run) {
        const std::string damaged = "damage " + std::to_string(run);
        Platform::store().SetString("GameDatas", damaged);
        Destroy(&Boot()->gameObject());
        tw.Step();
        expected["GameDatas.unreadable." + std::to_string(run)] = damaged;
        // The whole map is compared, so a lost or overwritten copy fails as well: after run 2 it
        // holds the bare key, .1 and .2.
        EXPECT_EQ(Kept(), expected);
    }
}

struct KeptLimit {
    const char* name;
    std::map<std::string, std::string> kept; // before the start
    const char* error;
};

TEST_F(SaveFixture, KeptVersionsStayWithinTheirLimits) {
    std::map<std::string, std::string> full;
    for (int n = 1; n <= StartOperations::kMaxUnreadableKept; ++n)
        full["GameDatas.unreadable." + std::to_string(n)] = "damage";
    // The first case fills every slot with short texts. The second uses one slot but leaves 10
    // bytes, too few for the 29 of the new damage. The expected message spells out 10 versions, so
    // it has to change along with kMaxUnreadableKept.
    const KeptLimit cases[] = {
        {"as many as are kept", full, "could not be kept: 10 versions are already kept"},
        {"as many bytes as are kept",
         {{"GameDatas.unreadable.1", std::string(StartOperations::kMaxUnreadableBytes - 10, 'x')}},
         "past the limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::SetStore(KeyValueStore::OpenInMemory());
        for (const auto& [key, text] : c.kept) Platform::store().SetString(key, text);
        Platform::store().SetString("GameDatas", "more than ten bytes of damage");
        tw.log().Clear();
        ZunoPrefab* root = Boot();
        EXPECT_EQ(Kept(), c.kept) << "a kept version is never overwritten";
        EXPECT_EQ(root->gameData->levelInd, 1);
        EXPECT_TRUE(tw.log().Contains(c.error, engine::LogLevel::Error)) << tw.log().Text();
        Destroy(&root->gameObject());
        tw.Step();
    }
}

struct DamagedRow {
    const char* name;
    const char* sql; // run on a store holding a record with 42 coins at level 3
    int coins;       // after loading
    bool kept;       // the stored bytes are kept aside
};

TEST_F(SaveFixture, ARecordStoredAsAnythingButTextIsReadFromItsBytes) {
    const DamagedRow cases[] = {
        // What one flipped bit in the row's header does: same bytes, another type.
        {"text turned blob", "UPDATE prefs SET value = CAST(value AS BLOB)", 42, false},
        {"kind says int", "UPDATE prefs SET kind = 'int'", 42, false},
        {"kind says float", "UPDATE prefs SET kind = 'float'", 42, false},
        {"blob of other bytes", "UPDATE prefs SET value = X'7B00FF8022'", 100, true},
        {"a whole number", "UPDATE prefs SET kind = 'int', value = 7", 100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's rows, including any copy kept aside, which would otherwise
        // shift the numbering.
        std::filesystem::remove_all(data.path() / "prefs.db");
        UseDiskStore();
        Platform::store().SetString("GameDatas", R"({"coinCount": 42, "levelInd": 3})");
        ASSERT_TRUE(Platform::store().Save().ok);
        // Takes the platform off the disk store before the SQL changes the file beneath it. The
        // Save above has already put the record there.
        Platform::SetStore(KeyValueStore::OpenInMemory());
        const std::string sql = std::string(c.sql) + " WHERE key = 'GameDatas'";
        ASSERT_EQ(engine::test::RunSql(data.path() / "prefs.db", sql), "") << sql;
        std::string bytes;
        {
            // Scoped so that this store is gone before UseDiskStore opens the directory for the
            // run under test.
            auto store = KeyValueStore::Open(data.path());
            auto row = store->unreadableRows().find("GameDatas");
            // A whole number stored with kind int is a valid row, so it is not listed as
            // unreadable and its copy is expected as the text 7. Holding the bytes in a
            // std::string preserves the zero byte in the blob case.
            bytes = row != store->unreadableRows().end() ? row->second.bytes : "7";
        }

        UseDiskStore();
        tw.log().Clear();
        ZunoPrefab* root = Boot();
        EXPECT_EQ(root->gameData->coinCount, c.coins);
        // 42 coins means the record was read, so level 3 comes with it; otherwise both are
        // first-run values.
        EXPECT_EQ(root->gameData->levelInd, c.coins == 42 ? 3 : 1);
        EXPECT_EQ(tw.log().Count(engine::LogLevel::Error), c.kept ? 1 : 0) << tw.log().Text();
        Quit();
        // A second store reads what reached the disk, not what the platform's store holds in
        // memory.
        auto store = KeyValueStore::Open(data.path());
        EXPECT_TRUE(store->unreadableRows().empty());
        ASSERT_TRUE(store->FindString("GameDatas")) << "the save wrote the record back as text";
        EXPECT_EQ(Json::parse(*store->FindString("GameDatas"))["coinCount"], c.coins);
        // Comparing optionals also proves that a record recovered from its bytes leaves no copy
        // behind.
        EXPECT_EQ(store->FindString("GameDatas.unreadable.1"), c.kept ? std::optional(bytes) : std::nullopt);
    }
}

TEST_F(SaveFixture, PlayTimeAddsUpToTheMillisecondAfterYearsOfPlay) {
    // Some 30 years of play; a float stops counting after about 145 hours.
    const double years = 1e9;
    Platform::store().SetString("GameDatas", R"({"totalSeconds": 1e9})");
    ZunoPrefab* root = Boot();
    const double start = tw.world().time().time;
    tw.StepSeconds(2000);
    // Measured on the world's clock, because whole frames need not add up to exactly 2000 s.
    const double played = tw.world().time().time - start;
    // Near 1e9 neighbouring floats are 64 apart and would swallow every frame, while doubles are
    // about 1.2e-7 apart, well inside this tolerance.
    EXPECT_NEAR(root->gameData->totalSeconds - years, played, 1e-4);
    EXPECT_NEAR(root->gameData->sessionSeconds, played, 1e-4);
    const double total = root->gameData->totalSeconds;
    tw.world().SendApplicationQuit();
    EXPECT_EQ(Stored()["totalSeconds"].get<double>(), total) << "saved as it is";
}

} // namespace
} // namespace game::test
