// `zuno play`: the options it refuses, a seeded run that repeats, what it does with the save and
// how it quits.

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <unistd.h>

#include "engine/platform/KeyValueStore.h"
#include "engine/testing/StoreFiles.h"
#include "tests/cli/CliFixture.h"

namespace zuno::test {
namespace {

// Runs each bad command line and expects a failing status, a message that names the cause, and a
// home folder that is still empty. The home folder is shared, so a file left by one case fails the
// later ones as well.
TEST(Cli, PlayRefusesOptionsThatWouldRunSomethingElse) {
    engine::test::TempDir home;
    // Cases without --data-dir fall back on a default folder. With HOME in a temp folder and the
    // other two variables blank, one derived from HOME would show up in the emptiness check.
    const std::string env = "HOME=" + home.path().string() + " ZUNO_DATA_DIR= XDG_DATA_HOME=";
    const std::string content = " --content " + kContent;
    engine::test::TempDir files;
    // The text stops inside the first event, so this fails as JSON, while bad.json below parses
    // and fails on the meaning of its button.
    files.Write("garbled.json", "{\"events\": [{\"frame\": 3, \"action\": \"PressKey\"");
    files.Write("bad.json", R"({"events": [{"frame": 3, "action": "PressMouse", "button": 7}]})");
    // Past what a player's hands send in a frame: it would cost the run the square of the fingers.
    std::string hands;
    // Fingers 0 to 10 make eleven touches in frame 40, one over the limit of ten. The one too many
    // has index 10, hence "/events/10" in the expected error.
    for (int finger = 0; finger < 11; ++finger)
        hands += (finger ? ", " : "") + std::string(R"({"frame": 40, "action": "BeginTouch", "finger": )") +
                 std::to_string(finger) + ", \"position\": [1, 2]}";
    // This script is a bare array with no "events" key, yet its error is still reported under
    // /events.
    files.Write("hands.json", "[" + hands + "]");
    // 1e-38 is above zero, so a plain check for a positive size would let it through. As a float
    // it is below the smallest normal value, about 1.18e-38.
    files.Write("atoms.json",
                R"({"screen": [1e-38, 1e-38], "events": [{"frame": 3, "action": "PressMouse"}]})");
    const std::string in = files.path().string() + "/";
    // The frame limit is that of a 32-bit int: 1e7 seconds at a step of 0.0001 are 1e11 frames,
    // far past 2147483647. Of the --now values, the first is one digit short of fourteen, and the
    // others have a 30 February, a month 13 and an hour 25.
    struct Case {
        std::string args;
        // Matched anywhere in the output. The entries that end in a newline also pin the end of
        // the message, so "got 0" cannot match a longer number.
        std::string error;
    } cases[] = {
        {"play --seconds 1e300" + content,
         "--seconds 1e+300 at --dt 0.0166667 would be more than 2147483647 frames"},
        {"play --seconds 1e7 --dt 0.0001" + content, "would be more than 2147483647 frames"},
        {"play --seconds nan" + content, "--seconds: expected a finite number, got nan"},
        {"play --dt nan" + content, "--dt: expected a finite number, got nan"},
        {"play --dt inf" + content, "--dt: expected a finite number, got inf"},
        {"play --data-dir ''" + content, "--data-dir: must not be empty"},
        {"play --content ''", "--content: must not be empty"},
        {"play --scene ''" + content, "--scene: must not be empty"},
        {"play --level 0" + content, "--level: must be at least 1, got 0\n"},
        {"play --level 3000000000" + content, "--level: must be at most 2147483647, got 3000000000\n"},
        {"play --frames -1" + content, "--frames: must be at least 0, got -1\n"},
        {"play --frames 2.5" + content, "--frames: expected a whole number, got 2.5\n"},
        {"play --seconds -1" + content, "--seconds: must be at least 0, got -1\n"},
        {"play --dt 5" + content, "--dt: must be from 0.0001 to 1, got 5\n"},
        {"play --levels 2" + content, "--levels requires --autoplay"},
        {"play --now 2027010112000" + content, "--now: expected a date and time as YYYYMMDDhhmmss"},
        {"play --now 20270230120000" + content, "got 20270230120000"},
        {"play --now 20271301120000" + content, "got 20271301120000"},
        {"play --now 20270101250000" + content, "got 20270101250000"},
        {"check ''", "content: must not be empty"},
        {"prefs --data-dir ''", "--data-dir: must not be empty"},
        {"play --replay " + in + "none.json" + content, "cannot replay '" + in + "none.json': no such file"},
        {"play --replay " + in + "garbled.json" + content,
         "cannot replay '" + in + "garbled.json'\n  " + in + "garbled.json: not valid JSON"},
        {"play --replay " + in + "bad.json" + content,
         in + "bad.json at /events/0: PressMouse: 'button' must be 0, 1 or 2"},
        {"play --replay " + in + content, "cannot replay '" + in + "': is not a regular file"},
        {"play --record-input " + in + "no/rec.json" + content,
         "cannot write the input recording '" + in + "no/rec.json'"},
        {"play --audio-out " + in + "no/a.wav" + content, "cannot write the sound file '" + in + "no/a.wav'"},
        {"play --replay " + in + "hands.json" + content,
         "cannot replay '" + in + "hands.json'\n  " + in +
             "hands.json at /events/10: frame 40 has more than 10 fingers on the screen"},
        {"play --replay " + in + "atoms.json" + content,
         in + "atoms.json at /screen: a screen of 1e-38 x 1e-38 pixels is not a screen"},
        {"play --data-dir " + in + "bad.json" + content,
         "the data folder '" + in + "bad.json' is not a folder"},
        {"play --data-dir " + in + "bad.json/save" + content,
         "the data folder '" + in + "bad.json/save' cannot be made: '" + in + "bad.json' is not a folder"},
        {"prefs --data-dir " + in + "bad.json",
         "zuno prefs: the data folder '" + in + "bad.json' is not a folder"},
    };
    for (const Case& c : cases) {
        CliRun r = Cli(c.args, env);
        EXPECT_NE(r.status, 0) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.error), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_TRUE(std::filesystem::is_empty(home.path())) << c.args << ": nothing is saved anywhere";
    }
}

// Compares the whole output of three equal runs, so nothing that varies from run to run, such as a
// measured time, may be printed. The runs share a data folder, so what an earlier one leaves there
// must not change the output either. A run that differs only in its seed must print something
// else.
TEST(Cli, ASeededHeadlessRunPrintsTheSameEveryTime) {
    engine::test::TempDir data;
    std::string args = "play --scene Demo --frames 300 --seed 7 --content " + kContent + " --data-dir " +
                       data.path().string();
    CliRun first = Cli(args);
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_NE(first.out.find("state hash"), std::string::npos);
    EXPECT_NE(first.out.find("Demo: quit"), std::string::npos) << "the quit event reaches every component";
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Cli(args).out, first.out);
    CliRun other = Cli("play --scene Demo --frames 300 --seed 8 --content " + kContent + " --data-dir " +
                       data.path().string());
    EXPECT_NE(other.out, first.out) << "the seed reaches the game";
}

TEST(Cli, StrictPlayFailsWhenAnErrorWasLogged) {
    engine::test::TempDir dir;
    dir.Write(
        "content/Scenes/Quiet.json",
        R"({"objects": [{"components": [{"type": "DemoDirector", "fields": {"rounds": 1, "interval": 0.1}}]}]})");
    dir.Write("content/Scenes/Bad.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})");
    std::string common =
        " --frames 5 --content " + (dir.path() / "content").string() + " --data-dir " + dir.path().string();
    // The control for the two runs below: it shows that the content folder and the shared options
    // work, so their failures come from the scene.
    EXPECT_EQ(Cli("play --scene Quiet" + common).status, 0);
    CliRun bad = Cli("play --scene Bad" + common);
    EXPECT_NE(bad.status, 0);
    EXPECT_NE(bad.out.find("unknown component type 'Nope'"), std::string::npos) << bad.out;
    // No file was written for this scene, so here the scene itself cannot be found, not a
    // component in it.
    EXPECT_NE(Cli("play --scene Missing --strict" + common).status, 0);
}

TEST(Cli, ADeeplyNestedSaveIsRefusedAndTheGameStillStarts) {
    engine::test::TempDir data;
    {
        // The handle lives only inside this block, so the store is closed before the command opens
        // the same folder.
        auto store = engine::KeyValueStore::Open(data.path());
        // The brackets balance, so the text is valid JSON and only its depth is wrong: 70000
        // levels against a limit of 1000.
        store->SetString("GameDatas",
                         R"({"coinCount": )" + std::string(70000, '[') + std::string(70000, ']') + "}");
        ASSERT_TRUE(store->Save().ok);
    }
    CliRun r =
        Cli("play --scene Level --frames 5 --content " + kContent + " --data-dir " + data.path().string());
    EXPECT_EQ(r.status, 0) << r.out.substr(0, 2000);
    EXPECT_NE(r.out.find("the value nests deeper than 1000 levels"), std::string::npos)
        << r.out.substr(0, 2000);
    EXPECT_NE(r.out.find("Ran 5 frames"), std::string::npos) << r.out.substr(0, 2000);
}

// Each signal gets a fresh data folder, so the GameDatas found at the end can only come from this
// run's own save.
TEST(Cli, ASignalQuitsTheRunAsClosingTheGameDoes) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        engine::test::TempDir data;
        // The frame count is far too large to be reached, so the run ends by the signal and not by
        // itself.
        Running run({"play", "--scene", "Level", "--frames", "100000000", "--content", kContent, "--data-dir",
                     data.path().string()});
        // Waits until the game has printed something of its own. A signal sent earlier could
        // arrive before the program handles it and simply kill it.
        ASSERT_TRUE(run.ReadUntil("Yok")) << run.output;
        kill(run.pid, sig);
        // 128 plus the signal number is the shell's convention: 143 for SIGTERM, 130 for SIGINT,
        // 129 for SIGHUP.
        EXPECT_EQ(run.Wait(), 128 + sig) << run.output;
        ExpectInOrder(run.output, {"Quitting on SIG", "Ran "});
        CliRun prefs = Cli("prefs --data-dir " + data.path().string());
        ASSERT_EQ(prefs.status, 0) << prefs.out;
        auto store = engine::Json::parse(prefs.out);
        EXPECT_TRUE(store.contains("GameDatas")) << "the quit event saved the session\n" << prefs.out;
    }
}

// A level order naming a level that is not there: the run ends at it with an error that names
// the level and its file, instead of waiting on an empty scene for ever.
TEST(Cli, ALevelThatCannotBeCreatedEndsTheRun) {
    engine::test::TempDir content;
    // The config is changed below, so the test works on a copy and leaves the content the other
    // tests use as it is.
    fs::copy(kContent, content.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path config = content.path() / "Config/GameConfig.json";
    engine::Json j = engine::Json::parse(std::ifstream(config));
    // Level 1 can be played, 77 has no file. It stands second in the order, so the error speaks of
    // level 2 but names Level77.json.
    j["fields"]["levelOrder"] = {1, 77, 78};
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // run reads it.
    std::ofstream(config) << j.dump(2);
    engine::test::TempDir data;
    CliRun r = Cli("play --autoplay --levels 3 --seed 3 --content " + content.path().string() +
                   " --data-dir " + data.path().string());
    EXPECT_EQ(r.status, 1) << r.out;
    ExpectInOrder(r.out, {"autoplay: level 1 won",
                          "error: Level 2 of the level order cannot be created from "
                          "Resources/Levels/Level77.json; the game cannot go on",
                          "autoplay: 1 levels ended, 1 won", "Ran "});
    EXPECT_EQ(SavedRecord(data.path())["levelInd"], 2) << "the level won is kept";
}

// Killed outright (a crash, the system out of memory) after a won level, the game keeps the level:
// each level end is saved as it happens, not at the next pause or quit.
TEST(Cli, AKilledRunKeepsEveryLevelItFinished) {
    engine::test::TempDir data;
    // Played on without end, so that only the kill ends it.
    Running run({"play", "--autoplay", "--levels", "100000", "--seed", "3", "--content", kContent,
                 "--data-dir", data.path().string()});
    ASSERT_TRUE(run.ReadUntil("autoplay: level 2 won")) << run.output;
    // The save runs beside the frames; it lands while the run goes on to the next level.
    int reached = 0;
    // Polls for up to 200 times 50 ms, ten seconds. A new save starts at levelInd 1, so two wins
    // bring it to 3. Running out of tries is not reported here; the check after the kill catches
    // it.
    for (int tries = 0; tries < 200 && reached < 3; ++tries) {
        usleep(50'000);
        // Opened afresh on each try, and read only, so the polling does not write to the store the
        // game is using.
        auto store = engine::KeyValueStore::OpenReadOnly(data.path());
        if (auto record = store->FindString("GameDatas"))
            reached = engine::Json::parse(*record)["levelInd"].get<int>();
    }
    // SIGKILL cannot be caught, so no quit save can run and what is found afterwards was saved
    // during play.
    kill(run.pid, SIGKILL);
    run.Wait();
    EXPECT_EQ(run.output.find("Ran "), std::string::npos) << "killed before it quit: " << run.output;
    CliRun prefs = Cli("prefs --data-dir " + data.path().string());
    ASSERT_EQ(prefs.status, 0) << prefs.out;
    // Parsed twice: the store prints as JSON, and its GameDatas value is a string that holds JSON
    // itself.
    auto saved = engine::Json::parse(engine::Json::parse(prefs.out)["GameDatas"].get<std::string>());
    // At least 3, not exactly, because the run keeps playing until the kill and may have won
    // another level.
    EXPECT_GE(saved["levelInd"].get<int>(), 3) << prefs.out;
}

// make sets up the folder before the run, and after compares it with the snapshot taken between
// the two.
struct AtRiskCase {
    const char* name;
    std::function<void(const fs::path& dir)> make;
    std::function<void(const fs::path& dir, const std::map<std::string, std::string>& before)> after;
    size_t saveFailures; // reported in the output
};

// Both cases must exit with 1, though only one has a failing save. The unreadable file is moved
// aside and the run then saves normally, while the newer store is left alone and the save fails.
TEST(Cli, StrictPlayFailsWhenTheSaveIsAtRisk) {
    const AtRiskCase cases[] = {
        {"a file that is not a store",
         [](const fs::path& d) { std::ofstream(d / "prefs.db") << "volume=0.5"; },
         [](const fs::path& d, const auto& before) {
             EXPECT_EQ(FolderSnapshot(d).at("prefs.db.corrupt-1"), before.at("prefs.db"))
                 << "moved aside, kept";
         },
         0},
        {"a newer build's store", [](const fs::path& d) { WriteStore(d, "PRAGMA user_version = 2"); },
         [](const fs::path& d, const auto& before) {
             EXPECT_EQ(FolderSnapshot(d), before) << "left as it was";
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::test::TempDir dir;
        c.make(dir.path());
        const auto before = FolderSnapshot(dir.path());
        CliRun r = Cli("play --scene Level --frames 5 --strict --content " + kContent + " --data-dir " +
                       dir.path().string());
        EXPECT_EQ(r.status, 1) << r.out;
        c.after(dir.path(), before);
        size_t failures = 0;
        // Each search starts one past the last match, and no match at all leaves the count at 0.
        for (size_t at = r.out.find("save failed"); at != std::string::npos;
             at = r.out.find("save failed", at + 1))
            ++failures;
        EXPECT_EQ(failures, c.saveFailures) << "a failed save is reported once\n" << r.out;
    }
}

TEST(Cli, ASignalThatLandsDuringTheQuitSaveStillEndsWithItsExitCode) {
    engine::test::TempDir data;
    const std::string d = data.path().string();
    // A save from an earlier run, so that this one writes only when it quits.
    ASSERT_EQ(Cli("play --scene Level --frames 5 --content " + kContent + " --data-dir " + d).status, 0);
    // Another writer's lock holds the quit save back: it waits up to two seconds for the lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((data.path() / "prefs.db").c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, not at the first write. Others can still read, so
    // the run loads its save and is held up only when it writes.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Running run({"play", "--scene", "Level", "--frames", "60", "--content", kContent, "--data-dir", d});
    // Kept in a variable and asserted further down: a failed ASSERT returns at once, which here
    // would leave the lock held and the connection open.
    const bool started = run.ReadUntil("Yok");
    // The 60 frames take a few milliseconds; the signal lands while the save waits, and the
    // lock goes soon after, so the save goes through.
    usleep(700000);
    // Sent about 0.7 seconds after the start; the lock goes 0.2 seconds later, well within the two
    // seconds the save waits.
    kill(run.pid, SIGTERM);
    usleep(200000);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_TRUE(started) << run.output;
    EXPECT_EQ(run.Wait(), 128 + SIGTERM) << run.output;
    EXPECT_NE(run.output.find("Ran 60 frames"), std::string::npos) << "the frames were over\n" << run.output;
    // The frame loop was already over, so the signal shows in the exit code alone and not in this
    // message.
    EXPECT_EQ(run.output.find("Quitting on"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("save failed"), std::string::npos) << run.output;
    // 60 frames of 1/60 second make 1.0. The earlier run of 5 frames left about 0.08, so this
    // value proves that the delayed save was written.
    EXPECT_NEAR(SavedRecord(data.path())["sessionSeconds"].get<float>(), 1.0f, 0.01f) << "the quit save";
}

} // namespace
} // namespace zuno::test
