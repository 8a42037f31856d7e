// `zuno prefs`: the saved store as JSON, read only.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/testing/StoreFiles.h"
#include "tests/cli/CliFixture.h"

namespace zuno::test {
namespace {

// Plays the same three seconds twice on one data folder. The first save shows the values a new
// player starts with; the second shows that totalSeconds adds up to about 6 while sessionSeconds
// starts over at 3.
TEST(Cli, ALevelRunLeavesTheSaveThePrefsCommandShows) {
    engine::test::TempDir data;
    std::string play =
        "play --scene Level --seconds 3 --content " + kContent + " --data-dir " + data.path().string();
    std::string prefs = "prefs --data-dir " + data.path().string();
    ASSERT_EQ(Cli(play).status, 0);
    CliRun first = Cli(prefs);
    ASSERT_EQ(first.status, 0) << first.out;
    auto store = engine::Json::parse(first.out);
    ASSERT_TRUE(store.contains("DownloadDate") && store.contains("GameDatas")) << first.out;
    // Only the length is checked, so the test does not depend on the day it runs.
    EXPECT_EQ(store["DownloadDate"].get<std::string>().size(), 8u);
    // GameDatas is a string that holds JSON, so it needs a parse of its own.
    auto save = engine::Json::parse(store["GameDatas"].get<std::string>());
    EXPECT_EQ(save["levelInd"], 1);
    EXPECT_EQ(save["musicVolume"], 0.5);
    EXPECT_EQ(save["soundFXVolume"], 1.0);
    for (const char* s : {"soundOn", "music", "haptic", "notification"}) EXPECT_EQ(save[s], true) << s;
    EXPECT_EQ(save["coinCount"], 100);
    EXPECT_EQ(save["gemCount"], 5);
    EXPECT_EQ(save["lastPlayedLevelInd"], 1);
    EXPECT_EQ(save["lastLoginTime"].get<std::string>().size(), 14u);
    float total = save["totalSeconds"].get<float>();
    EXPECT_NEAR(total, 3.0f, 0.05f);

    ASSERT_EQ(Cli(play).status, 0);
    auto again = engine::Json::parse(engine::Json::parse(Cli(prefs).out)["GameDatas"].get<std::string>());
    EXPECT_NEAR(again["totalSeconds"].get<float>(), total + 3.0f, 0.05f);
    EXPECT_NEAR(again["sessionSeconds"].get<float>(), 3.0f, 0.05f);
}

struct PrefsCase {
    const char* name;
    std::function<void(const fs::path& dir)> make;
    int status;
    // Each is looked for by itself, so their order in the output does not matter.
    std::vector<const char*> lines; // in the output
};

// Trouble does not always mean failure: a newer store is mentioned but still printed with status
// 0. A damaged row gives status 1, yet the good row is printed all the same.
TEST(Cli, PrefsOnlyReadsAndSaysWhatIsWrong) {
    const PrefsCase cases[] = {
        {"no save yet", [](const fs::path&) {}, 0, {"{}"}},
        {"a save", [](const fs::path& d) { WriteStore(d, ""); }, 0, {R"("a": 1)", R"("b": "two")"}},
        {"a file that is not a store",
         [](const fs::path& d) { std::ofstream(d / "prefs.db") << "volume=0.5"; },
         1,
         {"error: ", "prefs.db is not a readable store"}},
        {"a damaged row",
         [](const fs::path& d) { WriteStore(d, "UPDATE prefs SET kind = 'int' WHERE key = 'b'"); },
         1,
         {"key 'b' is not a valid int", R"("a": 1)"}},
        {"a newer build's store",
         [](const fs::path& d) { WriteStore(d, "PRAGMA user_version = 2"); },
         0,
         {"newer build", R"("b": "two")"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::test::TempDir dir;
        c.make(dir.path());
        // Taken after make has run, so it holds the faulty file as it was. With no save yet the
        // folder is empty, and asking for the prefs must not create a store in it.
        const auto before = FolderSnapshot(dir.path());
        CliRun r = Cli("prefs --data-dir " + dir.path().string());
        EXPECT_EQ(r.status, c.status) << r.out;
        for (const char* line : c.lines)
            EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
        EXPECT_EQ(FolderSnapshot(dir.path()), before) << "nothing is created, moved or written";
    }
}

} // namespace
} // namespace zuno::test
