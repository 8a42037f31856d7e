#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/KeyValueStore.h"
#include "engine/testing/StoreFiles.h"
#include "engine/testing/TestWorld.h"

namespace {

struct CliRun {
    int status;
    std::string out;
};

// env: variable settings for the run ("HOME=/tmp/x"), put before the command.
CliRun Cli(const std::string& args, const std::string& env = "") {
    std::string cmd = env.empty() ? "" : "env " + env + " ";
    cmd.append(ZUNO_CLI_PATH).append(" ").append(args).append(" 2>&1");
    FILE* p = popen(cmd.c_str(), "r");
    CliRun r{-1, ""};
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

const std::string kContent = std::string(ZUNO_SOURCE_DIR) + "/content";

namespace fs = std::filesystem;

using engine::test::FolderSnapshot;

// A store holding {"a": 1, "b": "two"}, changed by some SQL the game itself would never run.
void WriteStore(const fs::path& dir, const std::string& sql) {
    {
        auto store = engine::KeyValueStore::Open(dir);
        store->SetInt("a", 1);
        store->SetString("b", "two");
        ASSERT_TRUE(store->Save().ok);
    }
    ASSERT_EQ(engine::test::RunSql(dir / "prefs.db", sql), "") << sql;
}

TEST(Cli, TheShippedContentChecksClean) {
    CliRun r = Cli("check " + kContent);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("0 error(s)"), std::string::npos) << r.out;
}

TEST(Cli, CheckReportsEveryMalformedFileWithItsOwnError) {
    engine::test::TempDir dir;
    struct Bad {
        const char* file;
        std::string text;
        const char* error;
    } bad[] = {
        {"Scenes/BadJson.json", "{\"objects\": [", "Scenes/BadJson.json: not valid JSON"},
        {"Scenes/UnknownComponent.json", R"({"objects": [{"components": [{"type": "Flux"}]}]})",
         "Scenes/UnknownComponent.json at /objects/0/components/0/type: unknown component type 'Flux'"},
        {"Scenes/UnknownField.json",
         R"({"objects": [{"components": [{"type": "DemoDirector", "fields": {"roundz": 1}}]}]})",
         "at /objects/0/components/0/fields/roundz: unknown field 'roundz' on DemoDirector"},
        {"Scenes/WrongType.json",
         R"({"objects": [{"components": [{"type": "DemoDirector", "fields": {"rounds": "two"}}]}]})",
         "at /objects/0/components/0/fields/rounds: expected a whole number, got the string \"two\""},
        {"Scenes/Dangling.json",
         R"({"objects": [{"components": [{"type": "DemoDirector", "fields": {"lamp": {"ref": "#x"}}}]}]})",
         "at /objects/0/components/0/fields/lamp: dangling reference '#x'"},
        {"Resources/MissingTemplate.json", R"({"children": [{"template": "Gone"}]})",
         "Resources/MissingTemplate.json at /children/0/template: missing template 'Gone'"},
        {"Scenes/DotDot.json", R"({"objects": [{"template": "../../etc/passwd"}]})",
         "would leave the content folder"},
        {"Scenes/Deep.json",
         R"({"comment": )" + std::string(70000, '[') + std::string(70000, ']') + R"(, "objects": []})",
         "Scenes/Deep.json: not valid JSON: parse error at line 1, column 1012: the value nests deeper than "
         "1000 "
         "levels"},
        {"Scenes/Twice.json", R"({"objects": [{"name": "a", "name": "b"}]})",
         "Scenes/Twice.json at /objects/0/name: the member 'name' is given twice in one object"},
        {"Scenes/Shards.json",
         R"({"objects": [{"components": [{"type": "Shatter", "fields": {"fragmentTemplate": "Gone"}}]}]})",
         "Scenes/Shards.json at /objects/0/components/0/fields/fragmentTemplate: no template 'Gone' "
         "(Resources/Gone.json)"},
        {"Config/project.json", R"({"startScene": "Nowhere"})",
         "Config/project.json at /startScene: no scene 'Nowhere' (Scenes/Nowhere.json)"},
        {"Config/GameConfig.json", R"({"type": "GameConfig", "fields": {"levelOrder": [2, 5]}})",
         "Config/GameConfig.json at /fields/levelOrder/1: no template 'Levels/Level5' "
         "(Resources/Levels/Level5.json)"},
        {"Config/Tuning.json",
         R"({"type": "GameConfig", "fields": {"levelOrder": [2], "minRandomLevelStart": 0}})",
         "Config/Tuning.json at /fields/minRandomLevelStart: the lowest random level must be between 1 and "
         "the "
         "number of levels (1), got 0; random levels start at 1"},
        {"Config/physics.json", R"({"gravity": [0, -9.81, 0], "bounce": 2})",
         "Config/physics.json at /bounce: unknown member 'bounce'"},
    };
    for (const auto& b : bad) dir.Write(b.file, b.text);
    dir.Write("Scenes/Fine.json", R"({"objects": [{"name": "ok"}]})");
    dir.Write("Resources/Levels/Level2.json", R"({"name": "Level2"})");
    ASSERT_EQ(::mkfifo((dir.path() / "Scenes/Pipe.json").c_str(), 0600), 0);
    engine::test::TempDir outside;
    outside.Write("Leak.json", R"({"type": "AudioClip"})");
    std::filesystem::create_directory_symlink(outside.path(), dir.path() / "Assets");
    CliRun r = Cli("check " + dir.path().string());
    EXPECT_EQ(r.status, 1) << r.out;
    for (const auto& b : bad) EXPECT_NE(r.out.find(b.error), std::string::npos) << b.file << "\n" << r.out;
    for (const char* error :
         {"error: Scenes/Pipe.json: is not a regular file",
          "error: Assets/Leak.json: the name 'Leak' is refused: it leads outside the content folder"})
        EXPECT_NE(r.out.find(error), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(": 16 error(s)"), std::string::npos) << r.out;
}

TEST(Cli, PlayRefusesOptionsThatWouldRunSomethingElse) {
    engine::test::TempDir home;
    const std::string env = "HOME=" + home.path().string() + " ZUNO_DATA_DIR= XDG_DATA_HOME=";
    const std::string content = " --content " + kContent;
    struct Case {
        std::string args;
        const char* error;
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
        {"check ''", "content: must not be empty"},
        {"prefs --data-dir ''", "--data-dir: must not be empty"},
    };
    for (const Case& c : cases) {
        CliRun r = Cli(c.args, env);
        EXPECT_NE(r.status, 0) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.error), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_TRUE(std::filesystem::is_empty(home.path())) << c.args << ": nothing is saved anywhere";
    }
}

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
    EXPECT_EQ(Cli("play --scene Quiet" + common).status, 0);
    CliRun bad = Cli("play --scene Bad" + common);
    EXPECT_NE(bad.status, 0);
    EXPECT_NE(bad.out.find("unknown component type 'Nope'"), std::string::npos) << bad.out;
    EXPECT_NE(Cli("play --scene Missing --strict" + common).status, 0);
}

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
    EXPECT_EQ(store["DownloadDate"].get<std::string>().size(), 8u);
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

TEST(Cli, ADeeplyNestedSaveIsRefusedAndTheGameStillStarts) {
    engine::test::TempDir data;
    {
        auto store = engine::KeyValueStore::Open(data.path());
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

// The lines, in this order, that a run must print.
void ExpectInOrder(const std::string& out, std::initializer_list<const char*> lines) {
    size_t at = 0;
    for (const char* line : lines) {
        size_t found = out.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\n" << out;
        at = found;
    }
}

// The command line tool running with its output on a pipe.
class Running {
public:
    explicit Running(const std::vector<std::string>& args) {
        std::vector<char*> argv;
        std::string path = ZUNO_CLI_PATH;
        argv.push_back(path.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], 1);
            dup2(fds[1], 2);
            close(fds[0]);
            close(fds[1]);
            // The signals arrive as a desktop session sends them, whatever the test runner set.
            for (int sig : {SIGTERM, SIGINT, SIGHUP}) std::signal(sig, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(fds[1]);
        out = fds[0];
    }
    ~Running() {
        if (out >= 0) close(out);
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    // Reads until the output holds text (for "", until it ends); false after a minute without it.
    bool ReadUntil(const std::string& text) {
        for (int idle = 0; idle < 600;) {
            if (!text.empty() && output.find(text) != std::string::npos) return true;
            pollfd p{out, POLLIN, 0};
            if (poll(&p, 1, 100) == 0) {
                ++idle;
                continue;
            }
            char buf[4096];
            const ssize_t n = read(out, buf, sizeof buf);
            if (n <= 0) return text.empty();
            output.append(buf, static_cast<size_t>(n));
        }
        return false;
    }
    // The exit status; a run that does not end is killed.
    int Wait() {
        if (!ReadUntil("")) kill(pid, SIGKILL);
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return -1;
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t pid = -1;
    int out = -1;
    std::string output;
};

TEST(Cli, ASignalQuitsTheRunAsClosingTheGameDoes) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        engine::test::TempDir data;
        Running run({"play", "--scene", "Level", "--frames", "100000000", "--content", kContent, "--data-dir",
                     data.path().string()});
        ASSERT_TRUE(run.ReadUntil("Yok")) << run.output;
        kill(run.pid, sig);
        EXPECT_EQ(run.Wait(), 128 + sig) << run.output;
        ExpectInOrder(run.output, {"Quitting on SIG", "Ran "});
        CliRun prefs = Cli("prefs --data-dir " + data.path().string());
        ASSERT_EQ(prefs.status, 0) << prefs.out;
        auto store = engine::Json::parse(prefs.out);
        EXPECT_TRUE(store.contains("GameDatas")) << "the quit event saved the session\n" << prefs.out;
    }
}

TEST(Cli, AutoplayWinsTheShippedFirstLevelThroughItsStageEvents) {
    engine::test::TempDir data;
    CliRun r = Cli("play --scene Level --seconds 20 --autoplay --strict --content " + kContent +
                   " --data-dir " + data.path().string());
    ASSERT_EQ(r.status, 0) << r.out;
    ExpectInOrder(r.out,
                  {"autoplay: pressed Option2Button", "Karateka  Selected",
                   "autoplay: the player plays Paper", "autoplay: the player plays WinFight",
                   "autoplay: the player plays Victory", "geldimmm", "autoplay: the level is completed"});
    EXPECT_EQ(r.out.find("GameOver"), std::string::npos) << r.out;
}

TEST(Cli, AutoplayLosesALevelAuthoredAsALoss) {
    engine::test::TempDir data;
    CliRun r = Cli("play --scene LevelLoss --seconds 20 --autoplay --strict --content " + kContent +
                   " --data-dir " + data.path().string());
    ASSERT_EQ(r.status, 0) << r.out;
    // Two hits a round: the second round's second hit smashes the player.
    ExpectInOrder(r.out, {"autoplay: pressed Option2Button", "autoplay: the player plays LoseFight",
                          "ReturnStartPosition", "autoplay: pressed Option1Button", "Boxer Selected",
                          "autoplay: the player plays LoseFight", "autoplay: the level failed"});
    EXPECT_NE(r.out.find("autoplay: the player plays DefeatedHair"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("geldimmm"), std::string::npos) << r.out;
}

TEST(Cli, AutoplayPlaysTheArenaLevelToAWinnerTheSameWayEveryTimeAndLeavesTheProgress) {
    engine::test::TempDir data;
    const std::string args =
        "play --scene Level --level 4 --seed 1 --seconds 60 --autoplay --strict --content " + kContent +
        " --data-dir " + data.path().string();
    CliRun first = Cli(args);
    ASSERT_EQ(first.status, 0) << first.out;
    ExpectInOrder(first.out, {"autoplay: a bomb exploded on", "autoplay: the match is over: the"});
    const bool won = first.out.find("the match is over: the player wins") != std::string::npos;
    EXPECT_NE(first.out.find(won ? "autoplay: the level is completed" : "autoplay: the level failed"),
              std::string::npos)
        << first.out;
    EXPECT_EQ(first.out.find("autoplay: pressed"), std::string::npos) << "no duel in the arena";
    EXPECT_EQ(Cli(args).out, first.out);

    auto save = engine::Json::parse(
        engine::Json::parse(Cli("prefs --data-dir " + data.path().string()).out)["GameDatas"]
            .get<std::string>());
    EXPECT_EQ(save["levelInd"], 1) << "--level leaves the saved progress as it is";
}

struct PrefsCase {
    const char* name;
    std::function<void(const fs::path& dir)> make;
    int status;
    std::vector<const char*> lines; // in the output
};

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
        const auto before = FolderSnapshot(dir.path());
        CliRun r = Cli("prefs --data-dir " + dir.path().string());
        EXPECT_EQ(r.status, c.status) << r.out;
        for (const char* line : c.lines)
            EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
        EXPECT_EQ(FolderSnapshot(dir.path()), before) << "nothing is created, moved or written";
    }
}

struct AtRiskCase {
    const char* name;
    std::function<void(const fs::path& dir)> make;
    std::function<void(const fs::path& dir, const std::map<std::string, std::string>& before)> after;
    size_t saveFailures; // reported in the output
};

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
        for (size_t at = r.out.find("save failed"); at != std::string::npos;
             at = r.out.find("save failed", at + 1))
            ++failures;
        EXPECT_EQ(failures, c.saveFailures) << "a failed save is reported once\n" << r.out;
    }
}

} // namespace
