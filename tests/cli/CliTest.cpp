/*
 * Runs the built zuno program as a child process and judges it from outside: by its exit status,
 * the lines it prints and the files it leaves behind. A run that ends by itself goes through Cli,
 * which collects its output until it exits; one that has to be signalled or have its window closed
 * midway is held by Running, whose output is read piece by piece. Saves are read back through the
 * tool's own prefs command, sound through the WAV decoder and recordings through the input script
 * parser. Two runs are held to be the same by comparing their output or the state hash at its end.
 * Tests that need a display first ask NoWindowsBecause and are skipped, or leave out their
 * windowed case, where it gives a reason.
 */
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
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/audio/WavCodec.h"
#include "engine/input/InputScript.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/testing/MediaBytes.h"
#include "engine/testing/StoreFiles.h"
#include "engine/testing/TestWorld.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The result of a finished run. A status of -1 means that there was no ordinary exit to report:
// the shell could not be started or was ended by a signal. The output holds stdout and stderr in
// the order in which they were written.
struct CliRun {
    int status;
    std::string out;
};

// env: variable settings for the run ("HOME=/tmp/x"), put before the command. The run has no display
// (so it is headless) unless env names one.
CliRun Cli(const std::string& args, const std::string& env = "") {
    // env stands directly before the program's path, so besides variables it can end in a
    // launcher: "SDL_AUDIODRIVER=dummy xvfb-run -a" runs zuno under a display that xvfb-run sets
    // after DISPLAY has been cleared here.
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + env + " ";
    // The shell splits the line, which is how a test passes an empty argument (two single quotes
    // in args). Nothing is quoted here, so a path with a space in it would arrive as two arguments
    // unless the caller quotes it.
    cmd.append(ZUNO_CLI_PATH).append(" ").append(args).append(" 2>&1");
    FILE* p = popen(cmd.c_str(), "r");
    // Set to -1 beforehand, so that a shell that could not be started is not taken for a run that
    // succeeded.
    CliRun r{-1, ""};
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // Called after the output has been read to its end. pclose closes the pipe before it waits, so
    // calling it earlier would lose output and could end a run that is still printing.
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// The content shipped in the source tree, shared by the tests of this file. A test that needs it
// changed makes a copy first, as the one with the broken level order does.
const std::string kContent = std::string(ZUNO_SOURCE_DIR) + "/content";

namespace fs = std::filesystem;

using engine::test::FolderSnapshot;

// A store holding {"a": 1, "b": "two"}, changed by some SQL the game itself would never run.
void WriteStore(const fs::path& dir, const std::string& sql) {
    {
        // The inner block closes the store before RunSql opens the same database file, so the SQL
        // works on what has been saved and meets no other connection.
        auto store = engine::KeyValueStore::Open(dir);
        store->SetInt("a", 1);
        store->SetString("b", "two");
        // An ASSERT in a helper returns from the helper alone; the test that called it goes on,
        // already marked as failed.
        ASSERT_TRUE(store->Save().ok);
    }
    // RunSql gives an error text, and an empty one means that the SQL went through. With an empty
    // sql the store stays as it was saved, which the plain "a save" case uses.
    ASSERT_EQ(engine::test::RunSql(dir / "prefs.db", sql), "") << sql;
}

// The shipped content is the control for the error tests that follow: with nothing wrong, check
// has to exit with 0 and still print its summary line.
TEST(Cli, TheShippedContentChecksClean) {
    CliRun r = Cli("check " + kContent);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("0 error(s)"), std::string::npos) << r.out;
}

// All the faults lie in one folder and are checked in one run, so each file has to be reported
// without ending the check for the others. The total at the end is made up of the 16 entries, the
// pipe, the linked file, and two quality lists in each of the two game configurations: 16 + 2 + 4
// = 22. Adding an entry means raising it.
TEST(Cli, CheckReportsEveryMalformedFileWithItsOwnError) {
    engine::test::TempDir dir;
    struct Bad {
        const char* file;
        // Built at run time for the nesting case, with 70000 brackets each way. The limit of 1000
        // levels is passed at column 1012: the object counts as level 1, 12 characters come before
        // the first bracket, and so the 1000th bracket, at 12 + 1000, is level 1001.
        std::string text;
        // The part of the output to look for. It holds the pointer into the JSON where there is
        // one, so an error at the right file but the wrong member does not pass.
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
        {"Config/Silent.json", R"({"type": "AudioClip", "fields": {"file": "Audio/Gone.wav"}})",
         "Config/Silent.json at /fields/file: the sound file 'Audio/Gone.wav': no such file"},
        {"Config/Noise.json", R"({"type": "AudioClip", "fields": {"file": "Audio/Notes.wav"}})",
         "Config/Noise.json at /fields/file: the sound file 'Audio/Notes.wav' cannot be read: not a WAV "
         "file"},
    };
    for (const auto& b : bad) dir.Write(b.file, b.text);
    // Text under a .wav name: Noise.json finds its file and fails on the content, whereas the
    // Gone.wav that Silent.json names is not there at all.
    dir.Write("Audio/Notes.wav", "la la la");
    // A sound scene between the faulty ones; an error put on it by mistake would make the total
    // wrong.
    dir.Write("Scenes/Fine.json", R"({"objects": [{"name": "ok"}]})");
    // Level 2 is in both level orders and has to resolve, which leaves index 1 (level 5) as the
    // one missing template and gives Tuning.json a list of one valid level.
    dir.Write("Resources/Levels/Level2.json", R"({"name": "Level2"})");
    // A named pipe that no one writes to: a plain open for reading would block, and the test with
    // it. It has to be reported from its file type.
    ASSERT_EQ(::mkfifo((dir.path() / "Scenes/Pipe.json").c_str(), 0600), 0);
    engine::test::TempDir outside;
    outside.Write("Leak.json", R"({"type": "AudioClip"})");
    // Assets leads to a second temporary folder, so a walk through the content reaches Leak.json
    // although the file lies outside.
    std::filesystem::create_directory_symlink(outside.path(), dir.path() / "Assets");
    CliRun r = Cli("check " + dir.path().string());
    EXPECT_EQ(r.status, 1) << r.out;
    for (const auto& b : bad) EXPECT_NE(r.out.find(b.error), std::string::npos) << b.file << "\n" << r.out;
    for (const char* error :
         {"error: Scenes/Pipe.json: is not a regular file",
          "error: Assets/Leak.json: the name 'Leak' is refused: it leads outside the content folder"})
        EXPECT_NE(r.out.find(error), std::string::npos) << r.out;
    // The profile lists of Tuning.json are checked by name, those of GameConfig.json through the
    // total.
    for (const char* list : {"splashRPs", "gamePlayRPs"})
        EXPECT_NE(r.out.find("Config/Tuning.json at /fields/" + std::string(list) +
                             ": the game applies the third profile of this list"),
                  std::string::npos)
            << r.out;
    // And the two quality lists the two game configurations leave out.
    EXPECT_NE(r.out.find(": 22 error(s)"), std::string::npos) << r.out;
}

// The window draws an image whose sprite file is missing as its colour; the check names both.
TEST(Cli, CheckReportsAnImageWhoseSpriteHasNoFile) {
    // The scene holds one image that can be resolved and one that cannot. A total of 1 shows that
    // Coin passed, and the index in /objects/1 that the error belongs to Gem.
    engine::test::TempDir dir;
    dir.Write("Scenes/Hud.json", R"({"objects": [
        {"name": "Coin", "components": [{"type": "Image", "fields": {"sprite": "Coin"}}]},
        {"name": "Gem", "components": [{"type": "Image", "fields": {"sprite": "Icons/Gem"}}]}]})");
    fs::create_directories(dir.path() / "Assets/Sprites");
    // Its folder was made just before, since copy_file does not create one.
    fs::copy_file(fs::path(kContent) / "Assets/Sprites/Coin.png", dir.path() / "Assets/Sprites/Coin.png");
    CliRun r = Cli("check " + dir.path().string());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(
        r.out.find("error: Scenes/Hud.json at /objects/1/components/0/fields/sprite: no sprite 'Icons/Gem' "
                   "(Assets/Sprites/Icons/Gem.png)"),
        std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(": 1 error(s)"), std::string::npos) << r.out;
}

// A curve whose path names no child of the object playing it animates nothing: the check names
// the curve in its clip's file (a clip of its own or one inside the controller) and the object,
// once for a template however many scenes hold it.
TEST(Cli, CheckReportsACurveThatNamesNoChildOfTheAnimatedObject) {
    // The misspelt 'Amr' sits in a clip that two objects play, the template Waver and the scene's
    // Gate/Statue, and is reported once for each. 'Arm/Hand' exists below Waver but not below the
    // statue, so it is reported once. That makes 3, although the scene also holds an instance of
    // the template.
    engine::test::TempDir dir;
    dir.Write("Assets/Anim/Wave.json", R"({"type": "AnimationClip", "fields": {"length": 1, "curves": [
        {"path": "Arm", "property": "localRotation.z", "curve": [[0, 0], [1, 40]]},
        {"path": "Amr", "property": "localRotation.x", "curve": [[0, 0], [1, 40]]}]}})");
    // The two ways to give a clip decide where an error is placed: the first entry refers to
    // Wave.json, and errors in it carry that file's name; the second is written out here, and its
    // errors point into this controller at /fields/clips/1.
    dir.Write("Assets/Anim/Waver.json", R"({"type": "AnimatorController", "fields": {
        "clips": [{"asset": "Anim/Wave"},
                  {"name": "Bow", "length": 1, "curves": [
                      {"path": "", "property": "localRotation.x", "curve": [[0, 0], [1, 30]]},
                      {"path": "Arm/Hand", "property": "localScale.y", "curve": [[0, 1], [1, 2]]}]}],
        "layers": [{"states": [{"name": "Wave", "clip": "Wave"}, {"name": "Bow", "clip": "Bow"}]}]}})");
    const char* waver = R"({"type": "Animator", "fields": {"controller": {"asset": "Anim/Waver"}}})";
    dir.Write("Resources/Waver.json",
              std::string(R"({"name": "Waver", "components": [)") + waver +
                  R"(], "children": [{"name": "Arm", "children": [{"name": "Hand"}]}]})");
    // The statue is switched off and lies one level down, so the check must look at inactive
    // objects and name the object by its path from the root, 'Gate/Statue'.
    dir.Write("Scenes/Park.json", std::string(R"({"objects": [{"template": "Waver"},
        {"name": "Gate", "children": [{"name": "Statue", "active": false, "components": [)") +
                                      waver + R"(], "children": [{"name": "Arm"}]}]}]})");
    CliRun r = Cli("check " + dir.path().string());
    EXPECT_EQ(r.status, 1) << r.out;
    // The first text ends in a newline, which pins the whole message down to the end of its line.
    for (const char* error :
         {"error: Assets/Anim/Wave.json at /fields/curves/1/path: no child 'Amr' below 'Waver' "
          "(Resources/Waver.json), whose animator plays this clip: the curve animates nothing\n",
          "error: Assets/Anim/Wave.json at /fields/curves/1/path: no child 'Amr' below 'Gate/Statue' "
          "(Scenes/Park.json)",
          "error: Assets/Anim/Waver.json at /fields/clips/1/curves/1/path: no child 'Arm/Hand' below "
          "'Gate/Statue' (Scenes/Park.json)",
          ": 3 error(s)"})
        EXPECT_NE(r.out.find(error), std::string::npos) << error << "\n" << r.out;
}

// Every sprite is decoded as the window decodes it, its header first.
TEST(Cli, CheckReportsASpriteThatIsTooLargeOrCutShort) {
    // Three pictures: one good, one cut in half and one that claims too large a size. The summary
    // has to count all three and blame two.
    engine::test::TempDir dir;
    const fs::path coin = fs::path(kContent) / "Assets/Sprites/Coin.png";
    fs::create_directories(dir.path() / "Assets/Sprites");
    fs::copy_file(coin, dir.path() / "Assets/Sprites/Coin.png");
    fs::copy_file(coin, dir.path() / "Assets/Sprites/Cut.png");
    fs::resize_file(dir.path() / "Assets/Sprites/Cut.png", fs::file_size(coin) / 2);
    // Made from nothing but the size to announce. 16384 exceeds the 4096 allowed a side, and the
    // error must say so instead of calling the picture damaged.
    dir.Write("Assets/Sprites/Huge.png", engine::test::PngHeader(16384, 16384));
    CliRun r = Cli("check " + dir.path().string());
    EXPECT_EQ(r.status, 1) << r.out;
    for (const char* error :
         {"error: Assets/Sprites/Cut.png: cannot be read: the image data is cut short or damaged\n",
          "error: Assets/Sprites/Huge.png: is 16384 × 16384 pixels; a picture is at most 4096 pixels a "
          "side\n",
          "3 sprites: 2 error(s)"})
        EXPECT_NE(r.out.find(error), std::string::npos) << r.out;
}

// Play and check read the project and physics configuration through the same code: what keeps a
// run from starting, or makes it fall back on the default physics, the check reports in the same words.
TEST(Cli, CheckReportsWhatPlayRefusesInTheConfiguration) {
    // One row is one broken configuration file, tried with both commands. The same error text is
    // looked for in both outputs, and then only in that of play.
    struct Case {
        const char* file;
        const char* text; // null: a folder where the file should be
        const char* error;
        const char* then; // what play does about it
    } cases[] = {
        {"Config/project.json", R"({"startScene": 5})",
         "Config/project.json at /startScene: expected the name of a scene, got the number 5",
         "No scene to start"},
        {"Config/project.json", R"({"startScene": null})",
         "Config/project.json at /startScene: expected the name of a scene, got null", "No scene to start"},
        {"Config/project.json", R"({"startScene": ["Splash"]})",
         "Config/project.json at /startScene: expected the name of a scene, got an array",
         "No scene to start"},
        {"Config/project.json", R"({"startScen": "Splash"})",
         "Config/project.json at /startScen: unknown member 'startScen'", "No scene to start"},
        // A member the file need not have is reported, and the run still starts where it says.
        {"Config/project.json", R"({"startScene": "Splash", "version": 2})",
         "Config/project.json at /version: unknown member 'version'", "Ran 3 frames"},
        {"Config/project.json", "[]",
         "Config/project.json at /: expected an object {\"startScene\": \"Name\"}", "No scene to start"},
        {"Config/project.json", nullptr, "Config/project.json: is a folder, not a file", "No scene to start"},
        {"Config/physics.json", nullptr, "Config/physics.json: is a folder, not a file",
         "physics runs with the default settings"},
        {"Config/physics.json", R"({"gravity": [0, -3e38, 0]})",
         "Config/physics.json at /gravity: gravity (0, -3e+38, 0) is stronger than any game uses: its size "
         "must "
         "be at most 1000 m/s²",
         "physics runs with the default settings"},
    };
    for (const Case& c : cases) {
        // A null text is put in words here, because it cannot be appended to a string.
        SCOPED_TRACE(std::string(c.file) + " " + (c.text ? c.text : "(a folder)"));
        engine::test::TempDir dir;
        // A scene with a collider, so that the run reads the physics settings.
        dir.Write("content/Scenes/Splash.json",
                  R"({"objects": [{"name": "Floor", "components": [{"type": "BoxCollider"}]}]})");
        dir.Write("content/Config/project.json", R"({"startScene": "Splash"})");
        const fs::path at = dir.path() / "content" / c.file;
        // The good project.json has to go before a folder can take its name. Where the case is
        // about physics.json there is no such file yet, and remove just returns false.
        fs::remove(at);
        if (c.text)
            dir.Write(std::string("content/") + c.file, c.text);
        else
            fs::create_directories(at);
        const std::string content = (dir.path() / "content").string();
        CliRun check = Cli("check " + content);
        EXPECT_EQ(check.status, 1) << check.out;
        EXPECT_NE(check.out.find(std::string("error: ") + c.error), std::string::npos) << check.out;
        // The save goes to the folder above the content, so the run adds nothing to the content it
        // is reading. --strict makes a logged error count against the exit status even when all 3
        // frames are run.
        CliRun play =
            Cli("play --frames 3 --strict --content " + content + " --data-dir " + dir.path().string());
        EXPECT_NE(play.status, 0) << play.out;
        EXPECT_NE(play.out.find(std::string("error: ") + c.error), std::string::npos) << play.out;
        EXPECT_NE(play.out.find(c.then), std::string::npos) << play.out;
    }
}

TEST(Cli, PlayRefusesOptionsThatWouldRunSomethingElse) {
    // An empty home folder, with the variables that could name another data folder set to nothing.
    // Most rows give no --data-dir, so a run that wrongly got going would leave its save below
    // this folder, and the emptiness check after each case would see it.
    engine::test::TempDir home;
    const std::string env = "HOME=" + home.path().string() + " ZUNO_DATA_DIR= XDG_DATA_HOME=";
    const std::string content = " --content " + kContent;
    engine::test::TempDir files;
    // Ends in the middle of an event, so it is not JSON at all.
    files.Write("garbled.json", "{\"events\": [{\"frame\": 3, \"action\": \"PressKey\"");
    // Proper JSON with a button number outside 0 to 2. The file also serves the last rows, which
    // give it as a data folder or as the parent of one.
    files.Write("bad.json", R"({"events": [{"frame": 3, "action": "PressMouse", "button": 7}]})");
    // Past what a player's hands send in a frame: it would cost the run the square of the fingers.
    std::string hands;
    // Fingers 0 to 10 all touch in frame 40. That is 11 with 10 allowed, so the error has to point
    // at the last one, /events/10.
    for (int finger = 0; finger < 11; ++finger)
        hands += (finger ? ", " : "") + std::string(R"({"frame": 40, "action": "BeginTouch", "finger": )") +
                 std::to_string(finger) + ", \"position\": [1, 2]}";
    // A bare array and no object around it; the error still names the event as /events/10.
    files.Write("hands.json", "[" + hands + "]");
    // The screen size is positive but tiny, so a test for zero or less would let it through.
    files.Write("atoms.json",
                R"({"screen": [1e-38, 1e-38], "events": [{"frame": 3, "action": "PressMouse"}]})");
    const std::string in = files.path().string() + "/";
    // Pairs a command line with the words it has to fail with. The limit on frames is reached by
    // dividing: 1e7 seconds at 0.0001 a step are 1e11 frames, far above 2147483647. The dates fail
    // in turn on a missing digit, 30 February, month 13 and hour 25. A text that ends in a newline
    // also shows that nothing follows the value.
    struct Case {
        std::string args;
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
        // Checked after each command and not once at the end, so that a failure names the
        // arguments that wrote something.
        EXPECT_TRUE(std::filesystem::is_empty(home.path())) << c.args << ": nothing is saved anywhere";
    }
}

// The whole output is compared, not just the hash, so a line that depended on the real clock or on
// memory addresses would fail the test as well. The runs share one data folder: the second and
// third start from what the first left there and still have to print the same.
TEST(Cli, ASeededHeadlessRunPrintsTheSameEveryTime) {
    engine::test::TempDir data;
    std::string args = "play --scene Demo --frames 300 --seed 7 --content " + kContent + " --data-dir " +
                       data.path().string();
    CliRun first = Cli(args);
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_NE(first.out.find("state hash"), std::string::npos);
    EXPECT_NE(first.out.find("Demo: quit"), std::string::npos) << "the quit event reaches every component";
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Cli(args).out, first.out);
    // The counterpart to the repeats. Without it a game that ignored --seed would pass, since its
    // runs would be alike too.
    CliRun other = Cli("play --scene Demo --frames 300 --seed 8 --content " + kContent + " --data-dir " +
                       data.path().string());
    EXPECT_NE(other.out, first.out) << "the seed reaches the game";
}

// Covers both ends of the rule: a scene without faults exits with 0, and one that names an unknown
// component fails even without --strict. For the scene that does not exist --strict is given as
// well.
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

// Follows one save through two runs. The first writes a new player's record, whose starting values
// are checked member by member; the second has to add to the total play time while it starts the
// session time afresh.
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
    // The record is stored as a string that itself holds JSON, so it takes a second parse to get
    // at its members.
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
    // The tolerance of 0.05 s is three frames of a sixtieth of a second, which leaves room for how
    // the first and last frame are counted.
    EXPECT_NEAR(total, 3.0f, 0.05f);

    ASSERT_EQ(Cli(play).status, 0);
    auto again = engine::Json::parse(engine::Json::parse(Cli(prefs).out)["GameDatas"].get<std::string>());
    // The total carries over, so it comes to about 3 + 3 = 6 seconds, while sessionSeconds stays
    // at the 3 seconds of the second run.
    EXPECT_NEAR(again["totalSeconds"].get<float>(), total + 3.0f, 0.05f);
    EXPECT_NEAR(again["sessionSeconds"].get<float>(), 3.0f, 0.05f);
}

TEST(Cli, ADeeplyNestedSaveIsRefusedAndTheGameStillStarts) {
    engine::test::TempDir data;
    {
        // The store is closed at the end of the block, before the game opens it in its own
        // process.
        auto store = engine::KeyValueStore::Open(data.path());
        store->SetString("GameDatas",
                         R"({"coinCount": )" + std::string(70000, '[') + std::string(70000, ']') + "}");
        ASSERT_TRUE(store->Save().ok);
    }
    CliRun r =
        Cli("play --scene Level --frames 5 --content " + kContent + " --data-dir " + data.path().string());
    // The output is cut to 2000 characters in the messages, as the save alone is 140,000 brackets
    // long. Status 0 is right here: the run is not strict, and a record that cannot be read is
    // logged and does not stop the game.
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
        // Goes on from the start of the match and not from its end, so the next entry may lie on
        // the same printed line.
        at = found;
    }
}

// The command line tool running with its output on a pipe.
class Running {
public:
    // Headless, unless launcher starts the game (xvfb-run with its options, say): then on the display
    // it gives.
    explicit Running(const std::vector<std::string>& args, std::vector<std::string> launcher = {}) {
        // A launcher is what decides whether the child keeps its display variables; with none they
        // are removed before the program starts.
        const bool window = !launcher.empty();
        // Holds bare pointers into launcher, path and copy. These have to stay alive and unchanged
        // until execvp has read them, which is why they are locals of the constructor and not
        // temporaries.
        std::vector<char*> argv;
        for (auto& a : launcher) argv.push_back(a.data());
        std::string path = ZUNO_CLI_PATH;
        argv.push_back(path.data());
        // execvp takes pointers to non-const characters and args is const, so the pointers go into
        // a copy.
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        // execvp finds the end of the list by this null pointer.
        argv.push_back(nullptr);
        int fds[2];
        // pid and out keep their -1 on failure, which tells the destructor that there is nothing
        // to close or to wait for.
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            // Both streams go into the one pipe, so lines from stdout and stderr arrive in the
            // order in which they were written.
            dup2(fds[1], 1);
            dup2(fds[1], 2);
            // The child keeps the pipe open through its streams 1 and 2 alone. Once it has ended,
            // nothing of its own holds the write end, and the reader sees the end of the output.
            close(fds[0]);
            close(fds[1]);
            // The signals arrive as a desktop session sends them, whatever the test runner set.
            for (int sig : {SIGTERM, SIGINT, SIGHUP}) std::signal(sig, SIG_DFL);
            // Done in the child after the fork, so the environment of the test process is left as
            // it is.
            if (!window) {
                unsetenv("DISPLAY");
                unsetenv("WAYLAND_DISPLAY");
            }
            // A blocked signal stays blocked across exec. Starting from an empty mask makes sure
            // that the signals a test sends are delivered.
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            // Searches PATH, so a launcher can be given by its bare name, such as xvfb-run or env.
            execvp(argv[0], argv.data());
            // Reached only if execvp failed. _exit skips the exit handlers and buffered output
            // copied from the test process, which exit would run a second time; 127 is the shell's
            // status for a command that was not found.
            _exit(127);
        }
        // The parent has to give up its copy of the write end, or a read would not see the end of
        // the output while the parent itself held it open.
        close(fds[1]);
        out = fds[0];
    }
    // Cleans up after a test that left early through a failed ASSERT. A waitpid result of 0 means
    // that the child is still running, so it is killed and then waited for; after Wait, pid is -1
    // and none of this happens.
    ~Running() {
        if (out >= 0) close(out);
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    // Reads until the output holds text (for "", until it ends); false after a minute without it.
    bool ReadUntil(const std::string& text) {
        // Counts only the polls that time out: 600 of 100 ms make up the minute. Time in which
        // output keeps coming is not counted, so a chatty run can be followed for longer than
        // that.
        for (int idle = 0; idle < 600;) {
            // Looks through everything read so far and not just the newest piece. Text split
            // between two reads is found, and text that came before the call makes it return at
            // once.
            if (!text.empty() && output.find(text) != std::string::npos) return true;
            pollfd p{out, POLLIN, 0};
            // Zero is a timeout. When the child closes its end poll reports that as an event, and
            // the read below then returns 0.
            if (poll(&p, 1, 100) == 0) {
                ++idle;
                continue;
            }
            char buf[4096];
            const ssize_t n = read(out, buf, sizeof buf);
            // The end of the output is success for a caller that waited for the end, and failure
            // for one that waited for text which can no longer come.
            if (n <= 0) return text.empty();
            output.append(buf, static_cast<size_t>(n));
        }
        return false;
    }
    // The exit status; a run that does not end is killed.
    int Wait() {
        // Reads to the end before waiting. A child that fills the pipe while no one reads would
        // block in its write and would not exit.
        if (!ReadUntil("")) kill(pid, SIGKILL);
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return -1;
        // The process has been collected and its number may be given to another one, so it is
        // forgotten here and the destructor will not touch it.
        pid = -1;
        // Tells an exit the program made itself from a death by signal, which gives -1. The signal
        // tests depend on it: they expect a proper exit with 128 plus the signal's number.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The child, or -1 when there is none or Wait has collected it. It is public because the tests
    // send signals to it.
    pid_t pid = -1;
    // The read end of the pipe, which the object owns and closes in its destructor.
    int out = -1;
    // All that has been read so far. It grows with ReadUntil and Wait, so lines near the end are
    // certain to be in it only after Wait.
    std::string output;
};

// The frame count is far more than would be run, so the signal is what ends it. The status has to
// be 128 plus the signal, 143 for SIGTERM (15), and has to come from an ordinary exit: the game
// catches the signal, leaves its loop, prints its closing line and saves.
TEST(Cli, ASignalQuitsTheRunAsClosingTheGameDoes) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        engine::test::TempDir data;
        Running run({"play", "--scene", "Level", "--frames", "100000000", "--content", kContent, "--data-dir",
                     data.path().string()});
        // The line comes from the level itself, so by now the scene is running and the signal does
        // not land while the program is still starting.
        ASSERT_TRUE(run.ReadUntil("Yok")) << run.output;
        kill(run.pid, sig);
        EXPECT_EQ(run.Wait(), 128 + sig) << run.output;
        ExpectInOrder(run.output, {"Quitting on SIG", "Ran "});
        // The save is read by a second process after the first has ended, so what it finds was
        // really written to disk.
        CliRun prefs = Cli("prefs --data-dir " + data.path().string());
        ASSERT_EQ(prefs.status, 0) << prefs.out;
        auto store = engine::Json::parse(prefs.out);
        EXPECT_TRUE(store.contains("GameDatas")) << "the quit event saved the session\n" << prefs.out;
    }
}

// The saved player record of a data folder.
engine::Json SavedRecord(const fs::path& dir) {
    // prefs prints the store as JSON, and in it GameDatas is a string with JSON of its own, hence
    // one parse inside the other. It runs the tool again, so it is meant for after a run has
    // ended.
    return engine::Json::parse(
        engine::Json::parse(Cli("prefs --data-dir " + dir.string()).out)["GameDatas"].get<std::string>());
}

// A level order naming a level that is not there: the run ends at it with an error that names
// the level and its file, instead of waiting on an empty scene for ever.
TEST(Cli, ALevelThatCannotBeCreatedEndsTheRun) {
    // A copy of the shipped content is changed, so that everything but the level order is real.
    // Level 1 can be played; the second entry, 77, has no file.
    engine::test::TempDir content;
    fs::copy(kContent, content.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path config = content.path() / "Config/GameConfig.json";
    // The temporary stream is closed at the end of this statement, before the same file is opened
    // for writing below.
    engine::Json j = engine::Json::parse(std::ifstream(config));
    j["fields"]["levelOrder"] = {1, 77, 78};
    // Another temporary: its destructor flushes and closes the file at the semicolon, so the whole
    // text is there when the game starts.
    std::ofstream(config) << j.dump(2);
    engine::test::TempDir data;
    CliRun r = Cli("play --autoplay --levels 3 --seed 3 --content " + content.path().string() +
                   " --data-dir " + data.path().string());
    EXPECT_EQ(r.status, 1) << r.out;
    // Level 2 in the message is the place in the order counted from 1, and Level77.json is what
    // stands at that place.
    ExpectInOrder(r.out, {"autoplay: level 1 won",
                          "error: Level 2 of the level order cannot be created from "
                          "Resources/Levels/Level77.json; the game cannot go on",
                          "autoplay: 1 levels ended, 1 won", "Ran "});
    // Winning level 1 moved the record on to 2, and the failure that followed did not undo it.
    EXPECT_EQ(SavedRecord(data.path())["levelInd"], 2) << "the level won is kept";
}

// Killed outright (a crash, the system out of memory) after a won level, the game keeps the level:
// each level end is saved as it happens, not at the next pause or quit.
TEST(Cli, AKilledRunKeepsEveryLevelItFinished) {
    // SIGKILL cannot be caught, so nothing the game does on quitting can help here. What the store
    // holds afterwards was written while the levels were being played.
    engine::test::TempDir data;
    // Played on without end, so that only the kill ends it.
    Running run({"play", "--autoplay", "--levels", "100000", "--seed", "3", "--content", kContent,
                 "--data-dir", data.path().string()});
    // After level 2 is won the record should point at level 3, which is the value waited for
    // below.
    ASSERT_TRUE(run.ReadUntil("autoplay: level 2 won")) << run.output;
    // The save runs beside the frames; it lands while the run goes on to the next level.
    int reached = 0;
    // Looks up to 200 times at intervals of 50 ms, 10 seconds in all, and stops as soon as the
    // record has got there. Killing right after the printed line could come before the save had
    // landed.
    for (int tries = 0; tries < 200 && reached < 3; ++tries) {
        usleep(50'000);
        // Opened for reading only and anew on each try, since the game is still writing to the
        // same store.
        auto store = engine::KeyValueStore::OpenReadOnly(data.path());
        if (auto record = store->FindString("GameDatas"))
            reached = engine::Json::parse(*record)["levelInd"].get<int>();
    }
    kill(run.pid, SIGKILL);
    // Collects the killed process and the rest of its output, so the store is read when its writer
    // is gone. The status is of no interest, as a killed run has none.
    run.Wait();
    EXPECT_EQ(run.output.find("Ran "), std::string::npos) << "killed before it quit: " << run.output;
    CliRun prefs = Cli("prefs --data-dir " + data.path().string());
    ASSERT_EQ(prefs.status, 0) << prefs.out;
    auto saved = engine::Json::parse(engine::Json::parse(prefs.out)["GameDatas"].get<std::string>());
    // At least 3 and not exactly 3: the run kept playing until the kill and may have finished
    // another level.
    EXPECT_GE(saved["levelInd"].get<int>(), 3) << prefs.out;
}

TEST(Cli, AutoplayWinsTheShippedFirstLevelThroughItsStageEvents) {
    // Follows the first level from its set-up to the music's end by the lines the bot and the game
    // print. Two separate lists are checked over the same output, effects and animations in one
    // and camera positions in the other, so neither fixes how the two are mixed.
    engine::test::TempDir data;
    CliRun r = Cli("play --scene Level --seconds 20 --autoplay --strict --content " + kContent +
                   " --data-dir " + data.path().string());
    ASSERT_EQ(r.status, 0) << r.out;
    ExpectInOrder(r.out, {"Haptics: played LightImpact", "autoplay: Music plays MusicDuel",
                          "autoplay: pressed Option2Button", "Haptics: played MediumImpact",
                          "Karateka  Selected", "Haptics: played LightImpact", "autoplay: SFX 1 plays Chop",
                          "autoplay: the player plays Paper", "autoplay: the player plays WinFightKarate",
                          "autoplay: SFX 1 plays SlowMotionIn", "autoplay: the player plays Victory",
                          "autoplay: SFX 1 plays LevelEnd", "geldimmm", "Haptics: played MediumImpact",
                          "autoplay: the level is completed", "autoplay: the music fades out"});
    // The stage's camera, then the ring's "Cam" volume the player stands in, then the finish's cut scene.
    ExpectInOrder(r.out, {"autoplay: camera set-up of Stage0/CameraMark",
                          "autoplay: camera set-up of DuelRing/CameraZone", "autoplay: pressed Option2Button",
                          "autoplay: camera set-up of DuelRing/FinishZone"});
    // A level that was won must not also show the sign of a lost one.
    EXPECT_EQ(r.out.find("GameOver"), std::string::npos) << r.out;
}

// A WAV file the run wrote, decoded.
engine::PcmBuffer ReadWav(const fs::path& file) {
    // Read as raw bytes. A missing file gives an empty string here and then fails in the decoder,
    // so it is reported in the same place as a damaged one.
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto pcm = engine::WavCodec::Decode(bytes, error);
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns nothing.
    // The caller gets an empty buffer, and its own checks go on from there.
    EXPECT_TRUE(pcm) << file << ": " << error;
    return pcm ? *pcm : engine::PcmBuffer{};
}

// The first stereo frame at or after `from` seconds that is not silent, in seconds; -1 if none.
double FirstSound(const engine::PcmBuffer& pcm, double from = 0) {
    // The samples lie left, right, left, right, so a time becomes an index by the rate and then by
    // 2, and an index becomes a frame by halving. From 0.8 s at 44100 Hz the search starts at
    // sample 70560, which is frame 35280. The factor of 2 is fixed, so the buffer has to be
    // stereo.
    for (size_t i = static_cast<size_t>(from * pcm.sampleRate) * 2; i < pcm.samples.size(); ++i)
        if (pcm.samples[i] != 0) return static_cast<double>(i / 2) / pcm.sampleRate;
    return -1;
}

// A save folder whose player record is `record`.
fs::path SaveWith(const fs::path& dir, const std::string& record) {
    auto store = engine::KeyValueStore::Open(dir);
    store->SetString("GameDatas", record);
    EXPECT_TRUE(store->Save().ok);
    return dir;
}

// Holds the sound file against the frame clock of the run: where the sounds begin, how long the
// file is, and that the same run gives the same bytes. Music and effects are switched through the
// saved record, which makes the source of the first sound known.
TEST(Cli, AudioOutRecordsTheDuelAsItSoundsAndSilenceBeforeAnySound) {
    engine::test::TempDir dir;
    // Ends in the option's name, so each run can add a data folder of its own. Separate folders
    // matter, as a run would otherwise start from the save of the one before it.
    const std::string play =
        "play --scene Level --seconds 3 --autoplay --content " + kContent + " --data-dir ";
    const std::string wav = (dir.path() / "duel.wav").string();
    // Without music, the first sound is the player's choice.
    const std::string noMusic = R"({"levelInd": 1, "soundOn": true, "soundFXVolume": 1, "music": false})";
    CliRun heard = Cli(play + SaveWith(dir.path() / "a", noMusic).string() + " --audio-out " + wav);
    ASSERT_EQ(heard.status, 0) << heard.out;
    // The same command without --audio-out has to print the same text, so recording the sound must
    // neither change the game nor add a line.
    EXPECT_EQ(heard.out, Cli(play + SaveWith(dir.path() / "b", noMusic).string()).out)
        << "the sound leaves the game alone";
    engine::PcmBuffer duel = ReadWav(wav);
    EXPECT_EQ(duel.sampleRate, 44100);
    EXPECT_EQ(duel.channels, 2);
    // One frame of a sixtieth of a second is 44100 / 60 = 735 sound frames. Three seconds are 180
    // game frames, and with the one past the last that gives 181 x 735 = 133035.
    EXPECT_EQ(duel.frames(), 181u * 735) << "every frame's share, up to one frame past the last";
    // The stage's checkpoint sound at its set-up (frame 3, 0.05 s), then silence until the option
    // is pressed at frame 61 (1.017 s), whose sound plays in that frame.
    double first = FirstSound(duel);
    // The lower bound shows that nothing is heard early, the upper one that the sound is not late
    // or missing; with no sound at all FirstSound returns -1 and fails here.
    EXPECT_GE(first, 0.05) << "silence before the first sound";
    EXPECT_LT(first, 0.1) << "the stage set-up is heard";
    const double pressed = 61.0 / 60;
    // Starts at 0.8 s, after the set-up sound has died away and before the button is pressed, so
    // the set-up is not found a second time.
    double chosen = FirstSound(duel, 0.8);
    EXPECT_GE(chosen, pressed) << "silence between the set-up and the choice";
    EXPECT_LT(chosen, pressed + 0.1) << "the choice is heard";
    std::ifstream a(wav, std::ios::binary), b;
    // The bytes are taken before the next run writes over the same file. The second stream is
    // declared above but opened only after that run.
    std::string firstBytes((std::istreambuf_iterator<char>(a)), {});
    ASSERT_EQ(Cli(play + SaveWith(dir.path() / "c", noMusic).string() + " --audio-out " + wav).status, 0);
    b.open(wav, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(b)), {}), firstBytes)
        << "the same run, the same sound";

    // With the music on (a first run), the stage music joins half a second in.
    ASSERT_EQ(Cli(play + (dir.path() / "d").string() + " --audio-out " + wav).status, 0);
    engine::PcmBuffer withMusic = ReadWav(wav);
    ASSERT_EQ(withMusic.samples.size(), duel.samples.size());
    // Finds the first sample in which the two recordings differ. They are alike up to the moment
    // the music comes in, so its place, halved to a frame and divided by the rate, is when the
    // music starts.
    size_t differ = 0;
    while (differ < duel.samples.size() && duel.samples[differ] == withMusic.samples[differ]) ++differ;
    const double joined = static_cast<double>(differ / 2) / duel.sampleRate;
    EXPECT_GE(joined, 0.5);
    EXPECT_LT(joined, 0.6) << "the music is heard";

    // The opposite case: with both sound and music off in the save, the file has its full length
    // and holds nothing but zeros.
    const fs::path quiet =
        SaveWith(dir.path() / "quiet", R"({"levelInd": 1, "soundOn": false, "music": false})");
    ASSERT_EQ(Cli(play + quiet.string() + " --audio-out " + wav).status, 0);
    engine::PcmBuffer silent = ReadWav(wav);
    EXPECT_EQ(silent.frames(), duel.frames());
    EXPECT_EQ(FirstSound(silent), -1) << "sound and music off in the save: nothing is heard";
}

// The music loops as the player hears them: stereo at the mixer's rate, eight to sixteen seconds,
// and never a gap, not even across the seam where the loop starts over.
TEST(Cli, TheShippedMusicLoopsAreStereoAndNeverFallSilent) {
    // Goes through whatever files are in the folder, so a new loop is covered without a change
    // here. The count at the end keeps an empty folder from passing.
    const fs::path folder = fs::path(kContent) / "Audio" / "Music";
    size_t loops = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        engine::PcmBuffer music = ReadWav(entry.path());
        ++loops;
        EXPECT_EQ(music.sampleRate, 44100);
        // An ASSERT, as the sample indexes below take two channels for granted.
        ASSERT_EQ(music.channels, 2);
        EXPECT_GE(music.seconds(), 8);
        EXPECT_LE(music.seconds(), 16);
        // A gap is 20 ms in which neither channel rises above -40 dB.
        const size_t window = static_cast<size_t>(music.sampleRate / 50), frames = music.frames();
        // On a full scale of 1, 0.01 is 20 x log10(0.01) = -40 dB.
        const float quiet = 0.01f;
        size_t run = 0, longest = 0;
        // Runs one window past the end and wraps round by the remainder, so silence at the end is
        // counted together with silence at the start. With 500 quiet frames at the end and 400 at
        // the beginning neither is a gap alone, but across the seam they make 900, which is more
        // than 882.
        for (size_t i = 0; i < frames + window; ++i) {
            const size_t f = i % frames;
            const bool heard =
                std::abs(music.samples[2 * f]) > quiet || std::abs(music.samples[2 * f + 1]) > quiet;
            // One loud sample in either channel starts the count afresh, so only unbroken silence
            // adds up.
            run = heard ? 0 : run + 1;
            longest = std::max(longest, run);
        }
        EXPECT_LT(longest, window) << "a gap of " << longest << " frames";
    }
    EXPECT_GE(loops, 5u) << "one loop for each kind of stage, the dance, the arena and the menu";
}

// Where the player acts, the run is heard: with the music off, each case is silent from `from`
// until its first effect, which falls in [at, by).
TEST(Cli, TheSplashTheMenuTheRangeAndTheArenaAreHeardWhereThePlayerActs) {
    // The music is off in the saved record, so what FirstSound finds in the file is an effect.
    const std::string noMusic = R"({"levelInd": 1, "soundOn": true, "soundFXVolume": 1, "music": false})";
    // The seconds are from, where the search starts, and at and by, between which the first sound
    // has to fall. The menu case searches from 2 s, past the jingle that the splash plays before
    // it.
    const struct {
        const char* name;
        std::string args;
        double from, at, by;
        std::vector<std::string> lines; // in this order
    } cases[] = {
        {"the publisher's jingle",
         "--autoplay --levels 1 --seed 3 --seconds 2",
         0,
         0.1,
         0.2,
         {"SFX 1 plays Jingle"}},
        {"the menu's play button",
         "--autoplay --levels 1 --seed 3 --seconds 4",
         2,
         3.3,
         3.4,
         {"pressed PlayButton in the menu", "SFX 1 plays Button"}},
        {"the range's first shot",
         "--scene Range --autoplay --seconds 3",
         0,
         0.3,
         0.4,
         {"plays Shot", "plays Hit1"}},
        {"the arena's first kick, its boosts and its win",
         "--scene Level --level 5 --seed 1 --seconds 14 --autoplay",
         0,
         1,
         1.1,
         {"plays Kick", "plays Freeze", "plays PowerUp", "the match is over: the player wins",
          "plays LevelEnd"}},
    };
    engine::test::TempDir dir;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The number names the save folder here and the sound file on the next line, where it is
        // also raised, so no case meets the files of another.
        const fs::path data = SaveWith(dir.path() / std::to_string(n), noMusic);
        const std::string wav = (dir.path() / (std::to_string(n++) + ".wav")).string();
        CliRun r = Cli("play " + c.args + " --content " + kContent + " --data-dir " + data.string() +
                       " --audio-out " + wav);
        ASSERT_EQ(r.status, 0) << r.out;
        size_t at = 0;
        // A loop of its own, as ExpectInOrder takes a fixed list of literals and the lines here
        // are in a vector.
        for (const std::string& line : c.lines) {
            at = r.out.find(line, at);
            ASSERT_NE(at, std::string::npos) << line << " (in this order) in\n" << r.out;
        }
        const double first = FirstSound(ReadWav(wav), c.from);
        EXPECT_GE(first, c.at) << "silence until the player acts";
        EXPECT_LT(first, c.by) << "the action is heard";
    }
}

// A duel's finish puts four effects over the music at once, the arena's win its explosions and
// boosts; either mix keeps its headroom.
TEST(Cli, AWonLevelsFinishStaysBelowFullScale) {
    // Levels 1 and 5 are the two finishes with the most effects at once. The largest sample in
    // either direction is measured over the whole file, where 1 is full scale.
    engine::test::TempDir dir;
    for (const char* level : {"1", "5"}) {
        SCOPED_TRACE(level);
        const std::string wav = (dir.path() / (std::string(level) + ".wav")).string();
        CliRun r = Cli("play --scene Level --level " + std::string(level) +
                       " --seed 1 --seconds 14 --autoplay" + " --content " + kContent + " --data-dir " +
                       (dir.path() / level).string() + " --audio-out " + wav);
        ASSERT_EQ(r.status, 0) << r.out;
        // Makes sure that the run got as far as the finish; otherwise the peak would be that of a
        // quieter part.
        ExpectInOrder(r.out, {"plays LevelEnd", "autoplay: the level is completed"});
        float peak = 0;
        for (float sample : ReadWav(wav).samples) peak = std::max(peak, std::abs(sample));
        // A silent file would pass the upper limit, so there is a lower one too.
        EXPECT_GT(peak, 0.1f) << "the finish is heard";
        EXPECT_LT(peak, 0.9f) << "at least 1 dB below clipping";
    }
}

// Asks SDL for a driver that does not exist, so opening the speakers fails wherever the test is
// run. The run has to go on with status 0.
TEST(Cli, SpeakersThatAreNotThereCostOneLineAndNothingElse) {
    engine::test::TempDir dir;
    const std::string play =
        "play --headless --scene Level --seconds 2 --autoplay --content " + kContent + " --data-dir ";
    CliRun plain = Cli(play + (dir.path() / "a").string());
    CliRun speakers =
        Cli(play + (dir.path() / "b").string() + " --speakers", "SDL_AUDIODRIVER=no-such-driver");
    ASSERT_EQ(speakers.status, 0) << speakers.out;
    // The frame number and time in front are both 0, so the warning has to come before the first
    // frame.
    const std::string line = "[     0     0.000] warning: No sound: ";
    // Searching backwards from position 0 can match only at the start, so the warning has to be
    // the very first thing printed.
    ASSERT_EQ(speakers.out.rfind(line, 0), 0u) << speakers.out;
    // With that first line cut off, the rest has to be the same as the output of the run without
    // speakers, down to the state hash.
    EXPECT_EQ(speakers.out.substr(speakers.out.find('\n') + 1), plain.out);
}

// The state hash a run's last line gives, or empty.
std::string StateHashOf(const std::string& out) {
    // The words searched for are 11 characters long, and the 16 after them are the hash. Two empty
    // results are equal, so a test that compares hashes also has to check that one was found.
    size_t at = out.find("state hash ");
    return at == std::string::npos ? std::string() : out.substr(at + 11, 16);
}

// Goes round three times: a hand-written script is played and recorded, the recording is replayed
// and recorded again, and both the output and the two recordings have to match. It also pins how a
// time in seconds becomes a frame.
TEST(Cli, ARecordedRunReplaysToTheSameStateHash) {
    engine::test::TempDir dir;
    // A click on the middle option button, its release stamped by time, and a touch.
    dir.Write("clicks.json", R"({"events": [
        {"frame": 64, "action": "MoveMouse", "position": [540, 300]},
        {"frame": 65, "action": "PressMouse"},
        {"time": 1.15, "action": "ReleaseMouse"},
        {"frame": 90, "action": "BeginTouch", "finger": 0, "position": [200, 310.5]},
        {"frame": 93, "action": "EndTouch", "finger": 0}
    ]})");
    const std::string play = "play --scene Level --content " + kContent + " --data-dir ";
    const fs::path rec = dir.path() / "rec.json", again = dir.path() / "again.json";
    // Given --frames 240, which the replay below is not: it has to take the number from the
    // recording.
    CliRun played = Cli(play + (dir.path() / "a").string() + " --frames 240 --replay " +
                        (dir.path() / "clicks.json").string() + " --record-input " + rec.string());
    ASSERT_EQ(played.status, 0) << played.out;
    // A recording runs as many frames as it recorded; a script that keeps no steps, 600.
    CliRun replayed = Cli(play + (dir.path() / "b").string() + " --replay " + rec.string() +
                          " --record-input " + again.string());
    EXPECT_NE(Cli(play + (dir.path() / "c").string() + " --replay " + (dir.path() / "clicks.json").string())
                  .out.find("Ran 600 frames"),
              std::string::npos);
    ASSERT_EQ(replayed.status, 0) << replayed.out;
    EXPECT_FALSE(StateHashOf(played.out).empty()) << played.out;
    // Shows that the click reached the game. Without it, two runs in which nothing was pressed
    // would match just as well.
    EXPECT_NE(played.out.find("Karateka  Selected"), std::string::npos) << "the click pressed the button";
    EXPECT_EQ(StateHashOf(replayed.out), StateHashOf(played.out));
    EXPECT_EQ(replayed.out, played.out);

    // Both files are compared byte for byte, so recording a replay must lose nothing and add
    // nothing.
    std::ifstream r(rec), g(again);
    std::string recorded((std::istreambuf_iterator<char>(r)), {});
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(g)), {}), recorded) << "a replay records itself";
    std::vector<engine::ContentError> errors;
    auto script = engine::InputScript::Parse(recorded, rec.string(), errors);
    ASSERT_TRUE(script) << recorded;
    // The events are in frame order, and the release given as 1.15 s has become a plain frame:
    // 1.15 x 60 = 69.
    std::vector<int> frames;
    for (const auto& e : script->events) frames.push_back(e.frame);
    // Frame 0 is the run's first; the release at 1.15 s falls in frame 69 (1.15 s after its start).
    EXPECT_EQ(frames, (std::vector<int>{64, 65, 69, 90, 93})) << recorded;
    // Event 3 is the touch. Its half pixel has to come through the recording unrounded.
    EXPECT_EQ(script->events[3].position, (engine::Vector2{200, 310.5f}));
}

// The three switches are set differently, sound and haptics off and music on, so a switch wired to
// the wrong thing would show. The music still has to play, and the haptic calls have to appear as
// dropped and not as played.
TEST(Cli, ASaveWithSoundOffPlaysNoEffectButTheMusic) {
    engine::test::TempDir data;
    {
        auto store = engine::KeyValueStore::Open(data.path());
        store->SetString("GameDatas", R"({"levelInd": 1, "soundOn": false, "music": true, "haptic": false})");
        ASSERT_TRUE(store->Save().ok);
    }
    CliRun r = Cli("play --scene Level --seconds 20 --autoplay --strict --content " + kContent +
                   " --data-dir " + data.path().string());
    ASSERT_EQ(r.status, 0) << r.out;
    ExpectInOrder(r.out, {"Haptics: switched off", "autoplay: Music plays MusicDuel",
                          "Haptics: dropped MediumImpact (haptics off)", "autoplay: the level is completed"});
    // Effects and voices are checked for absence over the whole run, finish included, which is why
    // it has the full 20 seconds that a won level needs.
    EXPECT_EQ(r.out.find("autoplay: SFX"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("autoplay: Voice"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Haptics: played"), std::string::npos) << r.out;
}

// The scene LevelLoss makes the bot lose with the same kind of play that wins the first level. It
// still exits with 0 under --strict, since losing is an outcome and not an error.
TEST(Cli, AutoplayLosesALevelAuthoredAsALoss) {
    engine::test::TempDir data;
    CliRun r = Cli("play --scene LevelLoss --seconds 20 --autoplay --strict --content " + kContent +
                   " --data-dir " + data.path().string());
    ASSERT_EQ(r.status, 0) << r.out;
    // Two hits a round: the second round's second hit smashes the player.
    ExpectInOrder(r.out, {"autoplay: pressed Option2Button", "autoplay: the player plays LoseFight",
                          "ReturnStartPosition", "autoplay: pressed Option1Button", "Boxer Selected",
                          "autoplay: the player plays LoseFight", "autoplay: the level failed",
                          "autoplay: the music fades out"});
    // Searched for by itself, so its place among the lines above is left open.
    EXPECT_NE(r.out.find("autoplay: the player plays DefeatedHair"), std::string::npos) << r.out;
    // The won and the danced level print this word, so here it must be missing.
    EXPECT_EQ(r.out.find("geldimmm"), std::string::npos) << r.out;
}

// A level chosen with --level is recorded as the last one played, 4, but does not move the
// player's progress, which stays at 1. No length is given, so the run takes the 600 frames it has
// without one.
TEST(Cli, AutoplayDancesTheDanceLevelAndLeavesTheSavedLevelAsItWas) {
    engine::test::TempDir data;
    const std::string dir = " --content " + kContent + " --data-dir " + data.path().string();
    CliRun r = Cli("play --scene Level --autoplay --level 4 --strict" + dir);
    ASSERT_EQ(r.status, 0) << r.out;
    ExpectInOrder(r.out, {"autoplay: touched down", "geldimmm",
                          "autoplay: the relationship meter ends at 100 of 100",
                          "autoplay: the level is completed", "Ran 600 frames"});
    EXPECT_EQ(r.out.find("autoplay: pressed"), std::string::npos) << "no duel buttons on a dance: " << r.out;
    auto save = engine::Json::parse(
        engine::Json::parse(Cli("prefs --data-dir " + data.path().string()).out)["GameDatas"]
            .get<std::string>());
    EXPECT_EQ(save["levelInd"], 1);
    EXPECT_EQ(save["lastPlayedLevelInd"], 4);

    // The same level stopped after 3 seconds. The bot has to say that the dancers did not arrive,
    // so that a run that was too short is not mistaken for a finished one.
    CliRun cut = Cli("play --scene Level --autoplay --level 4 --seconds 3" + dir);
    ExpectInOrder(cut.out, {"autoplay: the relationship meter ends at 100 of 100",
                            "autoplay: the run ended before the dancers reached the finish"});
}

// Two fresh data folders and one command: the second run has to print the same as the first.
// Reusing the first folder would not do, as the coins won there would show in the second run.
TEST(Cli, AutoplayPlaysTheArenaLevelToAWinnerTheSameWayEveryTimeAndLeavesTheProgress) {
    engine::test::TempDir data, again;
    const std::string play =
        "play --scene Level --level 5 --seed 1 --seconds 60 --autoplay --strict --content " + kContent;
    const std::string args = play + " --data-dir " + data.path().string();
    CliRun first = Cli(args);
    ASSERT_EQ(first.status, 0) << first.out;
    ExpectInOrder(first.out, {"autoplay: a bomb exploded on", "autoplay: the match is over: the"});
    // The test does not fix who wins. It reads the winner from the match line and then demands the
    // level result that goes with it, so a change in balance does not break it but a mismatch
    // does.
    const bool won = first.out.find("the match is over: the player wins") != std::string::npos;
    EXPECT_NE(first.out.find(won ? "autoplay: the level is completed" : "autoplay: the level failed"),
              std::string::npos)
        << first.out;
    EXPECT_EQ(first.out.find("autoplay: pressed"), std::string::npos) << "no duel in the arena";
    // From a fresh save: the first run's win has paid into its wallet, which the HUD shows.
    EXPECT_EQ(Cli(play + " --data-dir " + again.path().string()).out, first.out);

    auto save = engine::Json::parse(
        engine::Json::parse(Cli("prefs --data-dir " + data.path().string()).out)["GameDatas"]
            .get<std::string>());
    EXPECT_EQ(save["levelInd"], 1) << "--level leaves the saved progress as it is";
}

// Starts at the scene the project names and passes through splash, menu and one level. The clock
// is set with --now, which makes the date of the scheduled notification predictable.
TEST(Cli, AutoplayStartsAtTheSplashPassesTheMenuAndReportsEachLevel) {
    engine::test::TempDir first, second;
    // Takes the data folder as its one parameter, so the two runs differ in nothing else.
    auto run = [](const engine::test::TempDir& data) {
        return Cli("play --autoplay --levels 1 --seed 3 --now 20270101183000 --strict --content " + kContent +
                   " --data-dir " + data.path().string());
    };
    CliRun a = run(first);
    ASSERT_EQ(a.status, 0) << a.out;
    ExpectInOrder(a.out, {"Notification #1 scheduled on channel retDay1 for 2027-01-03 12:30:00",
                          "autoplay: the splash is shown", "autoplay: the menu is shown",
                          "autoplay: pressed PlayButton in the menu", "autoplay: pressed Option",
                          "autoplay: the level is completed", "autoplay: level 1 won, coins",
                          "autoplay: 1 levels ended, 1 won", "state hash"});
    CliRun b = run(second);
    // Compared from the splash on, since the lines before it may hold the user id, which is drawn
    // anew for a fresh folder. That the text is there at all has been checked for the first run
    // above.
    EXPECT_EQ(b.out.substr(b.out.find("autoplay: the splash")),
              a.out.substr(a.out.find("autoplay: the splash")))
        << "fresh data folders play the same, whatever the user id drawn";
}

// Started without the splash before it, the menu makes the root object, as a level does: its wallet
// shows and its PLAY leads into the level.
TEST(Cli, TheMenuWorksAsAStartScene) {
    // The scene Menu is given by name, so the splash is skipped. Winning one level afterwards
    // shows that whatever a level needs from an earlier scene was set up.
    engine::test::TempDir data;
    CliRun r = Cli("play --scene Menu --autoplay --levels 1 --seconds 60 --seed 3 --strict --content " +
                   kContent + " --data-dir " + data.path().string());
    ASSERT_EQ(r.status, 0) << r.out;
    ExpectInOrder(r.out, {"autoplay: the menu is shown", "autoplay: pressed PlayButton in the menu", "Yok",
                          "autoplay: level 1 won", "autoplay: 1 levels ended, 1 won"});
}

// Checks the first and the last target by their counters and then the bot's closing words. The
// order of the targets between them is left open.
TEST(Cli, AutoplayClearsTheShootingRangeTargetByTargetAndSaysSo) {
    engine::test::TempDir data;
    const std::string dir = " --content " + kContent + " --data-dir " + data.path().string();
    CliRun r = Cli("play --scene Range --autoplay --strict --seconds 60" + dir);
    ASSERT_EQ(r.status, 0) << r.out;
    ExpectInOrder(r.out, {"autoplay: the range has 5 targets", "destroyed (1 of 5)", "destroyed (5 of 5)",
                          "autoplay: every target on the range is destroyed; the range is clear"});
    EXPECT_EQ(r.out.find("has no enemyStatControl script"), std::string::npos) << r.out;

    // After one second no target has fallen, and the bot has to report all 5 as standing instead
    // of keeping silent about an unfinished range.
    CliRun cut = Cli("play --scene Range --autoplay --seconds 1" + dir);
    EXPECT_NE(cut.out.find("autoplay: the run ended with 5 of 5 targets standing"), std::string::npos)
        << cut.out;
}

// One state of the data folder: make sets it up in an empty folder, and status and lines are what
// prefs has to answer. The lines may come in whatever order.
struct PrefsCase {
    const char* name;
    std::function<void(const fs::path& dir)> make;
    int status;
    std::vector<const char*> lines; // in the output
};

// prefs is meant for looking at a save, so it must leave the folder exactly as it found it, also
// when the store is broken or missing. One damaged row makes the status 1 but does not hide the
// others: "a" is still printed. A store from a newer build is readable and counts as no error.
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
        // Taken after make has run and compared after the command. In the first case that shows
        // that prefs creates no store where there was none.
        const auto before = FolderSnapshot(dir.path());
        CliRun r = Cli("prefs --data-dir " + dir.path().string());
        EXPECT_EQ(r.status, c.status) << r.out;
        for (const char* line : c.lines)
            EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
        EXPECT_EQ(FolderSnapshot(dir.path()), before) << "nothing is created, moved or written";
    }
}

// Like the cases above, but for a run that wants to write. after gets the snapshot from before the
// run, so it can check what became of the old file.
struct AtRiskCase {
    const char* name;
    std::function<void(const fs::path& dir)> make;
    std::function<void(const fs::path& dir, const std::map<std::string, std::string>& before)> after;
    // Counts the lines and not the attempts: a run that cannot save has to say so once, however
    // often it tries.
    size_t saveFailures; // reported in the output
};

// Two kinds of trouble with different endings. A file that is no store is moved aside and a new
// one is begun, so no save fails; a newer build's store is left untouched, so the run cannot save
// and says so once. Under --strict both end with status 1.
TEST(Cli, StrictPlayFailsWhenTheSaveIsAtRisk) {
    const AtRiskCase cases[] = {
        {"a file that is not a store",
         [](const fs::path& d) { std::ofstream(d / "prefs.db") << "volume=0.5"; },
         [](const fs::path& d, const auto& before) {
             // at throws when the name is missing, so the test also fails if the old file was not
             // kept under that name.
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
        // Moves on by one character after each find, which counts every place where the words
        // occur.
        for (size_t at = r.out.find("save failed"); at != std::string::npos;
             at = r.out.find("save failed", at + 1))
            ++failures;
        EXPECT_EQ(failures, c.saveFailures) << "a failed save is reported once\n" << r.out;
    }
}

// Why the windowed runs cannot be tried here, or empty when they can. The sanitizer build leaves
// them out: Mesa's software GL is slow under it and its own allocations read as leaks.
std::string NoWindowsBecause() {
#if defined(__SANITIZE_ADDRESS__)
    // A reason counts as "no". It is handed to the skip message, so the report says why a test was
    // left out.
    return "the sanitizer build runs no window";
#else
    // The shell looks the name up in PATH and returns 0 if it is there; nothing is started.
    if (std::system("command -v xvfb-run >/dev/null") != 0) return "no xvfb-run (./zuno installs xvfb)";
    return "";
#endif
}

// Does `act` to the first window of a program on the display (one that names its process); false
// when there is none yet.
bool OnGameWindow(const std::string& display, const std::function<void(::Display*, ::Window)>& act) {
    ::Display* x = XOpenDisplay(display.c_str());
    // The server may not be up yet. The callers try again for some seconds, so a failure here is
    // simply "not yet".
    if (!x) return false;
    // With True the atom is looked up and not created. None therefore means that no program on
    // this display has used it so far, and there is no window to look for.
    Atom pidAtom = XInternAtom(x, "_NET_WM_PID", True);
    bool found = false;
    ::Window root = DefaultRootWindow(x), parent = 0, *children = nullptr;
    unsigned count = 0;
    // Asks for the direct children of the root window. That is where a program's top-level window
    // lies on a bare Xvfb server, which has no window manager to put a frame around it.
    if (pidAtom != None && XQueryTree(x, root, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            // The call also succeeds for a window without the property and then gives zero items,
            // so the number of items has to be looked at too.
            if (XGetWindowProperty(x, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                   &after, &data) == Success &&
                data && items == 1) {
                // The id is passed on but not compared with the child's: the first window that has
                // one is taken. That is enough on a display which the test has to itself.
                act(x, children[i]);
                found = true;
            }
            // Xlib allocated the value, and it is freed for each window looked at, whether or not
            // it was the right one.
            if (data) XFree(data);
        }
        if (children) XFree(children);
    }
    // act may only have queued its requests. This sends them and waits until the server has dealt
    // with them, before the connection is closed.
    XSync(x, False);
    XCloseDisplay(x);
    return found;
}

// Asks the game's window to close, as a close button does.
bool CloseWindowsOn(const std::string& display) {
    // Builds the message that a window manager sends when its close button is pressed. Nothing is
    // destroyed by it: the game receives a request and decides to quit, and that way is what the
    // callers want to test.
    return OnGameWindow(display, [](::Display* x, ::Window w) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
        // Says that the data are 32-bit items, which Xlib keeps in the long members filled in
        // below.
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        // With an empty event mask the server delivers the event to the client that created the
        // window, whatever events that client has selected.
        XSendEvent(x, w, False, NoEventMask, &e);
    });
}

// Cli removes the display variables, which is the situation needed here, so this test runs without
// Xvfb as well. Asking for a window is then an error of exactly one line, while a plain play falls
// back to headless and says so first.
TEST(CliWindow, WithoutADisplayAWindowIsRefusedInOneLineAndPlayRunsHeadless) {
    CliRun r = Cli("play --window --frames 2 --content " + kContent);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    EXPECT_NE(r.out.find("--window: no display"), std::string::npos) << r.out;
    r = Cli("play --frames 2 --content " + kContent);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("zuno play: no display; running headless\n", 0), 0u) << r.out;
    // Four requests that cannot be met: a picture without a window to take it from, the same with
    // --headless spelled out, --headless together with --window, and a picture of frame 0.
    EXPECT_NE(Cli("play --screenshot 1:x.png --frames 2 --content " + kContent).status, 0);
    EXPECT_NE(Cli("play --headless --screenshot 1:x.png --frames 2").status, 0);
    EXPECT_NE(Cli("play --headless --window --frames 2").status, 0);
    EXPECT_NE(Cli("play --screenshot 0:x.png --frames 2").status, 0) << "frames count from 1";
}

// Positions in the script are for a screen of 1080 x 1920 and the window is smaller, so the click
// has to be scaled to hit the button. The recording holds it in the window's own size, and a
// headless replay has to arrive at the same button again.
TEST(CliWindow, ARunRecordedInAWindowReplaysHeadlessToTheSameStateHash) {
    if (std::string why = NoWindowsBecause(); !why.empty()) GTEST_SKIP() << why;
    engine::test::TempDir dir;
    // A click on the middle option button, on the phone-sized screen the layout is authored for;
    // the window is half that size, and its recording says so.
    dir.Write("clicks.json", R"({"screen": [1080, 1920], "events": [
        {"frame": 64, "action": "MoveMouse", "position": [540, 256]},
        {"frame": 65, "action": "PressMouse"},
        {"frame": 66, "action": "ReleaseMouse"}
    ]})");
    const std::string run = "play --scene Level --frames 240 --content " + kContent;
    const fs::path rec = dir.path() / "rec.json";
    // The second argument ends in xvfb-run, which starts zuno on a new display. The dummy sound
    // driver is set because a window also opens the speakers.
    CliRun windowed =
        Cli(run + " --window --replay " + (dir.path() / "clicks.json").string() + " --record-input " +
                rec.string() + " --data-dir " + (dir.path() / "w").string(),
            "SDL_AUDIODRIVER=dummy xvfb-run -a");
    ASSERT_EQ(windowed.status, 0) << windowed.out;
    // The button was hit in the window. If it had been missed in both runs, their hashes could
    // still be equal.
    EXPECT_NE(windowed.out.find("Karateka  Selected"), std::string::npos) << windowed.out;
    CliRun headless =
        Cli(run + " --headless --replay " + rec.string() + " --data-dir " + (dir.path() / "h").string());
    ASSERT_EQ(headless.status, 0) << headless.out;
    EXPECT_FALSE(StateHashOf(windowed.out).empty());
    EXPECT_EQ(StateHashOf(headless.out), StateHashOf(windowed.out));
    EXPECT_EQ(headless.out, windowed.out);
}

// Without --frames or --autoplay the window runs on the real clock, so each frame has its own
// length. Only the recorded steps can make the headless run go the same way. The date is fixed
// with --now for both, as it would differ otherwise.
TEST(CliWindow, ARealTimeRunRecordedInAWindowReplaysHeadlessToTheSameStateHash) {
    if (std::string why = NoWindowsBecause(); !why.empty()) GTEST_SKIP() << why;
    engine::test::TempDir dir;
    const fs::path rec = dir.path() / "rec.json";
    const std::vector<std::string> common = {"play",           "--scene",   "Level", "--now",
                                             "20270101120000", "--content", kContent};
    // A display of its own, so that no other test's window takes the focus.
    // Numbers of its own (the other windowed tests take theirs elsewhere), so that two tests running
    // side by side never share a server.
    const std::string number = std::to_string(450 + getpid() % 250), display = ":" + number;
    std::vector<std::string> windowed = common;
    windowed.insert(windowed.end(),
                    {"--window", "--record-input", rec.string(), "--data-dir", (dir.path() / "w").string()});
    // The display numbers run from 450 to 699 here and from 200 to 449 in the test that closes the
    // window, so the two ranges do not meet. The last argument gives the server's screen.
    Running run(windowed, {"xvfb-run", "-n", number, "-s", "-screen 0 640x1024x24 -ac"});
    ASSERT_TRUE(run.ReadUntil("Yok")) << run.output;
    // A second and a half of frames paced on the real clock, then the window is closed.
    usleep(1500000);
    bool sent = false;
    // Tries up to 100 times, 50 ms apart, so about 5 seconds, until a window is there to take the
    // request.
    for (int i = 0; i < 100 && !(sent = CloseWindowsOn(display)); ++i) usleep(50000);
    ASSERT_TRUE(sent) << "no window of the run was found";
    // Has to come before the recording is read: the run must have ended for the file to be
    // complete.
    ASSERT_EQ(run.Wait(), 0) << run.output;

    std::ifstream in(rec);
    std::vector<engine::ContentError> errors;
    auto script =
        engine::InputScript::Parse(std::string(std::istreambuf_iterator<char>(in), {}), "rec", errors);
    ASSERT_TRUE(script) << (errors.empty() ? "" : errors[0].ToString());
    // A second and a half at 60 frames a second would be about 90 steps; asking for more than 30
    // leaves room for a slow machine.
    ASSERT_GT(script->steps.size(), 30u);
    // Shows that the steps really vary. With steps all alike, the replay would match even if it
    // took a fixed length and ignored the recording. The first step is left out of the comparison.
    EXPECT_NE(*std::min_element(script->steps.begin() + 1, script->steps.end()),
              *std::max_element(script->steps.begin() + 1, script->steps.end()))
        << "real frames are not all of one length";
    std::string args;
    for (const std::string& a : common) args += a + " ";
    CliRun headless =
        Cli(args + "--headless --replay " + rec.string() + " --data-dir " + (dir.path() / "h").string());
    ASSERT_EQ(headless.status, 0) << headless.out;
    EXPECT_FALSE(StateHashOf(run.output).empty()) << run.output;
    EXPECT_EQ(StateHashOf(headless.out), StateHashOf(run.output)) << run.output << "\n" << headless.out;
    // The replay was given no number of frames, so it has to run as many as the recording has
    // steps.
    EXPECT_NE(headless.out.find("Ran " + std::to_string(script->steps.size()) + " frames"), std::string::npos)
        << headless.out;
}

// The headless run is the yardstick: both windowed runs have to print exactly what it prints. The
// two windowed ones are then held against each other by the picture of frame 80, byte for byte.
TEST(CliWindow, AWindowedRunIsTheSameEveryTimeAndAsTheHeadlessOne) {
    if (std::string why = NoWindowsBecause(); !why.empty()) GTEST_SKIP() << why;
    engine::test::TempDir dir;
    // A display of its own: on a shared one another test's window may take the focus, which
    // pauses the game as it should. A window opens the speakers too: SDL's dummy device stands in
    // for a sound card, which this machine may not have.
    std::string env = "SDL_AUDIODRIVER=dummy xvfb-run -a";
    std::string run = "play --scene Level --autoplay --frames 90 --content " + kContent;
    CliRun headless = Cli(run + " --headless --data-dir " + (dir.path() / "h").string());
    ASSERT_EQ(headless.status, 0) << headless.out;
    std::string pictures[2];
    for (int i = 0; i < 2; ++i) {
        fs::path shot = dir.path() / ("shot" + std::to_string(i) + ".png");
        CliRun r = Cli(run + " --window --screenshot 80:" + shot.string() + " --data-dir " +
                           (dir.path() / std::to_string(i)).string(),
                       env);
        ASSERT_EQ(r.status, 0) << r.out;
        // The picture is therefore taken without a line in the log, and the window leaves no trace
        // there either.
        EXPECT_EQ(r.out, headless.out) << "the same log and state hash";
        std::ifstream in(shot, std::ios::binary);
        pictures[i].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Two files that are missing or empty would be equal, so the size is checked as well.
        EXPECT_GT(pictures[i].size(), 1000u);
    }
    EXPECT_EQ(pictures[0], pictures[1]) << "the same picture";
    // The run has 90 frames, so frame 91 does not come. That must be reported as a failure and not
    // end with a picture silently missing.
    CliRun late = Cli(run + " --window --screenshot 91:" + (dir.path() / "late.png").string(), env);
    EXPECT_NE(late.status, 0);
    EXPECT_NE(late.out.find("the run ended before frame 91"), std::string::npos) << late.out;
}

// Closing the window is an ordinary quit: status 0, the reason in the log, the closing line after
// it and the session saved. It differs in that from a signal and from a lost display, which have
// statuses of their own.
TEST(CliWindow, ClosingTheWindowQuitsWithTheSaveWritten) {
    if (std::string why = NoWindowsBecause(); !why.empty()) GTEST_SKIP() << why;
    engine::test::TempDir data;
    // A display of its own, so that no other test's window takes the focus (which pauses the game).
    const std::string number = std::to_string(200 + getpid() % 250), display = ":" + number;
    // Given a launcher, Running keeps the display variables, and xvfb-run sets them for the game.
    Running run(
        {"play", "--window", "--scene", "Level", "--content", kContent, "--data-dir", data.path().string()},
        {"xvfb-run", "-n", number, "-s", "-screen 0 640x1024x24 -ac"});
    ASSERT_TRUE(run.ReadUntil("Yok")) << run.output;
    bool sent = false;
    // Repeats for up to 5 seconds and stops at the first request that was delivered, so the game
    // is asked once.
    for (int i = 0; i < 100 && !(sent = CloseWindowsOn(display)); ++i) usleep(50000);
    ASSERT_TRUE(sent) << "no window of the run was found";
    EXPECT_EQ(run.Wait(), 0) << run.output;
    ExpectInOrder(run.output, {"Quitting: the window was closed", "Ran "});
    CliRun prefs = Cli("prefs --data-dir " + data.path().string());
    ASSERT_EQ(prefs.status, 0) << prefs.out;
    EXPECT_TRUE(engine::Json::parse(prefs.out).contains("GameDatas")) << prefs.out;
}

// The display going away under the game (its server ended, another program destroying the window)
// is a quit as well: the save is written, and the exit says why.
TEST(CliWindow, ALostDisplayQuitsWithTheSaveWritten) {
    if (std::string why = NoWindowsBecause(); !why.empty()) GTEST_SKIP() << why;
    // Two ways to lose the window that are not a request the game could refuse. lose returns
    // whether it took effect, so it can be tried again until there is something to take away; line
    // is the reason the game has to give.
    struct Case {
        const char* name;
        std::function<bool(const std::string& number, pid_t server)> lose;
        const char* line;
    } cases[] = {
        {"the server ends", [](const std::string&, pid_t server) { return kill(server, SIGTERM) == 0; },
         "Quitting: the connection to the display was lost"},
        {"the window is destroyed",
         [](const std::string& number, pid_t) {
             return OnGameWindow(":" + number, [](::Display* x, ::Window w) { XDestroyWindow(x, w); });
         },
         "Quitting: the window was destroyed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::test::TempDir data;
        // A server of the test's own (xvfb-run would report its own end, not the game's), on a
        // display number it picks free and tells, so that no other test's server is ever taken.
        int fds[2];
        // The server writes its display number into this pipe.
        ASSERT_EQ(pipe(fds), 0);
        const pid_t server = fork();
        if (server == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            // The number is passed as the name of an open descriptor, which the child has
            // inherited. The cast at the end is needed because the list takes variable arguments,
            // and its end has to be a pointer.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                   "640x1024x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        // If Xvfb cannot be started, the pipe then closes and the read below ends instead of
        // blocking.
        close(fds[1]);
        std::string number;
        // Read one character at a time up to the newline. The server keeps running, so waiting for
        // the end of its output could take for ever.
        char ch = 0;
        while (read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb told no display";
        // The launcher is env, which replaces itself with the game. The status that Wait gives is
        // then the game's own, and the display is the one just started.
        Running run({"play", "--window", "--scene", "Level", "--content", kContent, "--data-dir",
                     data.path().string()},
                    {"env", "DISPLAY=:" + number, "SDL_AUDIODRIVER=dummy"});
        ASSERT_TRUE(run.ReadUntil("Yok")) << run.output;
        bool lost = false;
        for (int i = 0; i < 100 && !(lost = c.lose(number, server)); ++i) usleep(50000);
        ASSERT_TRUE(lost) << "could not take the display away";
        // 3 sets a lost display apart from a window closed by the player, which ends with 0, and
        // from a run that failed with 1.
        EXPECT_EQ(run.Wait(), 3) << run.output;
        ExpectInOrder(run.output, {c.line, "Ran "});
        // In the first case the server has already been told to end. Its number is still reserved
        // until waitpid below collects it, so a second signal cannot reach another process.
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        CliRun prefs = Cli("prefs --data-dir " + data.path().string());
        ASSERT_EQ(prefs.status, 0) << prefs.out;
        EXPECT_TRUE(engine::Json::parse(prefs.out).contains("GameDatas")) << prefs.out;
    }
}

// Follows the level's end through the panel, the pause menu and the way to the next level, then
// starts a second run on the same data folder to see that it goes on from there. The lines with a
// frame number pin the timing: 1.5 s are 90 frames, from 275 to 365.
TEST(Cli, AutoplayPlaysTheLevelEndAndTheNextRunStartsTheNextLevel) {
    engine::test::TempDir data;
    const std::string play = "play --scene Level --autoplay --strict --content " + kContent + " --data-dir " +
                             data.path().string();
    CliRun r = Cli(play + " --seconds 30");
    ASSERT_EQ(r.status, 0) << r.out;
    // The panel opens 1.5 s after the level ends (3.533 s, past the knock-out's slow motion): the
    // bot tries the pause menu over it.
    ExpectInOrder(r.out,
                  {"[   275     3.533] autoplay: the level is completed",
                   "[   365     5.033] autoplay: the level-completed panel is shown",
                   "[   365     5.033] autoplay: opened the pause menu", "autoplay: closed the pause menu",
                   "to the next level", "autoplay: the level end is played; the bot watches from here"});
    // Whether the bot takes the offer is not fixed by the test, so it is read from the log and the
    // gems are judged by it.
    const bool offer = r.out.find("autoplay: takes the level-end offer") != std::string::npos;
    engine::Json save = SavedRecord(data.path());
    EXPECT_EQ(save["levelInd"], 2);
    // 5 to start with, the level's 3, and as many again (or more) with the offer.
    EXPECT_EQ(save["gemCount"].get<int>() >= 11, offer) << save.dump();
    EXPECT_GE(save["gemCount"].get<int>(), 8);

    // Five frames are enough: the level is chosen as the scene starts, and quitting writes the
    // record.
    ASSERT_EQ(Cli(play + " --frames 5").status, 0);
    EXPECT_EQ(SavedRecord(data.path())["lastPlayedLevelInd"], 2) << "the next run plays level 2";
}

// The reward for a failed level has to be paid once and kept. From 331 to 415 are 84 frames, the
// 1.4 s before the panel opens.
TEST(Cli, ALostLevelsClaimIsStoredAndSurvivesTheNextRun) {
    engine::test::TempDir data;
    const std::string play = "play --scene LevelLoss --autoplay --strict --content " + kContent +
                             " --data-dir " + data.path().string();
    // The bot's level-end choice follows the run's seed; on this one it takes the plain claim.
    CliRun r = Cli(play + " --seconds 10 --seed 3");
    ASSERT_EQ(r.status, 0) << r.out;
    // The panel opens 1.4 s after the level fails.
    ExpectInOrder(r.out, {"[   331     5.517] autoplay: the level failed",
                          "[   415     6.917] autoplay: the game-over panel is shown: Level Failed",
                          "autoplay: opened the pause menu", "autoplay: claims the reward and retries"});
    engine::Json save = SavedRecord(data.path());
    // A new player starts with 100 coins, so the 10 of the failed level make 110. The level stays
    // at 1, as it was not won.
    EXPECT_EQ(save["coinCount"], 110) << "the failed level's 10 coins";
    EXPECT_EQ(save["gemCount"], 6);
    EXPECT_EQ(save["levelInd"], 1);
    ASSERT_EQ(Cli(play + " --frames 5").status, 0);
    // The second run loads and saves the record again, and the reward must be neither lost nor
    // paid another time.
    EXPECT_EQ(SavedRecord(data.path())["coinCount"], 110);
}

// Plays a script of clicks on the pause menu and reads the settings from the save. The positions
// belong to the menu's layout, so moving a control there means changing the numbers here.
TEST(Cli, SettingsChangedInThePauseMenuSurviveARestart) {
    engine::test::TempDir dir;
    // On the phone-sized screen: the pause button, the music slider dragged off its left end, the
    // sound slider pressed at its middle, the haptics toggle, then the resume button.
    auto click = [](int frame, int x, int y) {
        return "{\"frame\": " + std::to_string(frame) + ", \"action\": \"MoveMouse\", \"position\": [" +
               std::to_string(x) + ", " + std::to_string(y) + "]}, {\"frame\": " + std::to_string(frame + 1) +
               ", \"action\": \"PressMouse\"}, {\"frame\": " + std::to_string(frame + 2) +
               ", \"action\": \"ReleaseMouse\"}";
    };
    // The steps are ten frames apart and each is over within four, so one is finished before the
    // next begins. The slider for the music is the exception to the plain click: it is pressed at
    // x = 480, pulled to 300 and let go there.
    dir.Write("settings.json", "{\"events\": [" + click(10, 985, 1715) + ", " +
                                   R"({"frame": 20, "action": "MoveMouse", "position": [480, 1210]},
        {"frame": 21, "action": "PressMouse"}, {"frame": 22, "action": "MoveMouse", "position": [300, 1210]},
        {"frame": 23, "action": "ReleaseMouse"}, )" +
                                   click(30, 710, 1060) + ", " + click(40, 905, 910) + ", " +
                                   click(50, 400, 530) + "]}");
    const fs::path data = dir.path() / "data";
    const std::string play =
        "play --scene Level --strict --content " + kContent + " --data-dir " + data.string();
    ASSERT_EQ(Cli(play + " --frames 60 --replay " + (dir.path() / "settings.json").string()).status, 0);
    // The first pass reads what the run with the clicks has saved, the second what a run without
    // input has made of it. A setting that was saved but not loaded would go back to its default
    // by then.
    for (int run = 0; run < 2; ++run) {
        engine::Json save = SavedRecord(data);
        EXPECT_EQ(save["music"], false) << run;
        // Pulling the slider to its left end sets the volume to 0, and the music switch is off as
        // well.
        EXPECT_EQ(save["musicVolume"], 0.0) << run;
        EXPECT_EQ(save["soundOn"], true) << run;
        EXPECT_EQ(save["soundFXVolume"], 0.5) << run;
        EXPECT_EQ(save["haptic"], false) << run;
        ASSERT_EQ(Cli(play + " --frames 10").status, 0);
    }
}

// Each output option is pointed at the save or at something that is not a regular file, by
// different names for the same place. The command has to be refused before anything is opened for
// writing, because opening a file to write would already empty it.
TEST(Cli, NoOutputWritesOverTheSaveOrIntoANodeThatIsNotAFile) {
    engine::test::TempDir dir;
    // A player at level 4, and beside the save the ways a path may lead to it or to something
    // that is not a file.
    const fs::path data = SaveWith(dir.path() / "data", R"({"levelInd": 4})");
    // Writing into a pipe without a reader would block, so this one also has to be recognised by
    // its kind.
    ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
    fs::create_symlink(data / "prefs.db", dir.path() / "save-link");
    // A hard link is a second name of equal standing. No path leads from it to prefs.db, so
    // comparing names is not enough to see that the two are one file.
    fs::create_hard_link(data / "prefs.db", dir.path() / "save-copy");
    fs::create_directory_symlink(data, dir.path() / "data-link");
    // Leads back to the folder it is in, so folder-link/out and out are two spellings of one file.
    // A row below uses that to give two outputs the same target before the file exists.
    fs::create_directory_symlink(dir.path(), dir.path() / "folder-link");
    dir.Write("replay.json", R"({"events": []})");
    const std::string d = data.string(), in = dir.path().string() + "/";
    // The data folder as seen from the working directory, so that the rows can also reach the save
    // by a relative path with detours in it.
    const std::string relative = fs::relative(data, fs::current_path()).string();
    const std::string save = "is one of the save's files in the data folder '" + d + "'";
    struct Case {
        std::string args;
        std::string error;
    } cases[] = {
        {"--audio-out " + d + "/prefs.db", "--audio-out '" + d + "/prefs.db': " + save},
        {"--record-input " + d + "/prefs.db", "--record-input '" + d + "/prefs.db': " + save},
        {"--screenshot 1:" + d + "/prefs.db", "--screenshot '" + d + "/prefs.db': " + save},
        {"--record-input " + relative + "/prefs.db-journal", save},
        {"--audio-out ./" + relative + "/../data/./prefs.db-wal", save},
        {"--record-input " + d + "/prefs.db.corrupt-1", save},
        {"--audio-out " + in + "save-link", save},
        {"--record-input " + in + "save-copy", save},
        {"--screenshot 5:" + in + "data-link/prefs.db-shm", save},
        {"--record-input /dev/null", "--record-input '/dev/null': is a character device, not a regular file"},
        {"--audio-out " + in + "pipe", "--audio-out '" + in + "pipe': is a FIFO, not a regular file"},
        {"--screenshot 9:" + in + "pipe", "--screenshot '" + in + "pipe': is a FIFO, not a regular file"},
        {"--record-input " + in + "folder-link", "is a folder, not a regular file"},
        {"--audio-out " + in + "out --record-input " + in + "folder-link/out",
         "--record-input '" + in + "folder-link/out': is also written by --audio-out '" + in + "out'"},
        {"--replay " + in + "replay.json --record-input " + in + "replay.json", "is the file --replay plays"},
    };
    // Taken once, before the loop: no case may change anything, so the same picture has to hold
    // after each of them.
    const auto before = FolderSnapshot(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        CliRun r =
            Cli("play --scene Level --frames 5 --content " + kContent + " --data-dir " + d + " " + c.args);
        // 2 is the answer to a command line that is refused, as opposed to the 1 of a run that
        // went wrong.
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_NE(r.out.find(c.error), std::string::npos) << r.out;
        EXPECT_EQ(FolderSnapshot(dir.path()), before) << "nothing written, replaced or made";
        // The kinds are checked besides the content: a pipe or a link must not have been swapped
        // for a regular file of the same name.
        EXPECT_TRUE(fs::is_fifo(dir.path() / "pipe"));
        EXPECT_TRUE(fs::is_symlink(dir.path() / "save-link") && fs::is_symlink(dir.path() / "folder-link"));
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(SavedRecord(data)["levelInd"], 4);
}

// A link to a harmless file is allowed, unlike the ones above. The output has to go into the
// target, with the link left in place; writing a new file and renaming it over the given name
// would destroy the link.
TEST(Cli, AnOutputThroughALinkWritesTheFileTheLinkLeadsTo) {
    engine::test::TempDir dir;
    dir.Write("old.json", "an old recording");
    dir.Write("old.wav", "an old sound");
    fs::create_symlink(dir.path() / "old.json", dir.path() / "rec-link");
    // A relative target, which counts from the folder of the link and not from the directory the
    // test runs in.
    fs::create_symlink("old.wav", dir.path() / "wav-link");
    // Leads to a file that does not exist yet. The run has to create it through the link.
    fs::create_symlink(dir.path() / "new.json", dir.path() / "dangling");
    const std::string in = dir.path().string() + "/";
    for (const char* rec : {"rec-link", "dangling"}) {
        SCOPED_TRACE(rec);
        CliRun r = Cli("play --scene Level --frames 30 --content " + kContent + " --data-dir " + in + "data" +
                       " --record-input " + in + rec + " --audio-out " + in + "wav-link");
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_TRUE(fs::is_symlink(dir.path() / rec) && fs::is_symlink(dir.path() / "wav-link"))
            << "the links stay links";
        // canonical follows the link and needs its target to exist, so with the dangling one it
        // also shows that the file was made.
        std::ifstream file(fs::canonical(dir.path() / rec));
        std::vector<engine::ContentError> errors;
        auto script =
            engine::InputScript::Parse(std::string(std::istreambuf_iterator<char>(file), {}), rec, errors);
        ASSERT_TRUE(script) << "the recording is in the file the link leads to";
        EXPECT_EQ(script->steps.size(), 30u);
        // Read under its own name and not through the link. 30 frames and the one past the last
        // give 31 x 735 = 22785 sound frames, so the old text has been replaced.
        EXPECT_EQ(ReadWav(dir.path() / "old.wav").frames(), 31u * 735);
    }
    // No journal is left beside the store, which means that its last write was completed.
    EXPECT_FALSE(fs::exists(dir.path() / "data/prefs.db-journal"));
}

// Runs under a shell that caps every file the run writes at 64 KiB, as a disk that fills up does:
// a write past it fails (its signal ignored, as a full disk sends none). The save fits in that.
const std::string kFullDisk = "sh -c 'trap \"\" XFSZ; ulimit -f 128; exec \"$0\" \"$@\"'";

// The wrapper's limit of 128 counts blocks of 512 bytes, which is 64 KiB. Three seconds of stereo
// at 44100 Hz need at least 264,600 bytes even at one byte a sample, so the sound file cannot fit.
// A failed output has to be named with the system's reason and make the status 1, but the game is
// played to its end.
TEST(Cli, AnOutputThatCannotBeWrittenInFullFailsTheRunAndNamesTheFile) {
    engine::test::TempDir dir;
    const std::string in = dir.path().string() + "/";
    struct Case {
        const char* name;
        std::string args;
        std::string error;
        bool window;
    } cases[] = {
        {"sound", "--seconds 3 --audio-out " + in + "run.wav",
         "The sound file '" + in + "run.wav' could not be written: File too large", false},
        // Five thousand frames' time steps are more than the disk takes.
        {"recording", "--frames 5000 --record-input " + in + "rec.json",
         "cannot write the input recording '" + in + "rec.json': File too large", false},
        {"screenshot", "--frames 60 --window --screenshot 60:" + in + "shot.png",
         in + "shot.png: cannot write the picture: File too large", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves out the picture alone where there is no display; the other two cases run
        // headless.
        if (c.window && !NoWindowsBecause().empty()) continue;
        const std::string run = "play --scene Level --content " + kContent + " --data-dir " + in + c.name;
        // The order matters: the variables come first, then the shell that sets the limit, then
        // xvfb-run if wanted, and Cli adds the program. The shell takes the words after it as a
        // command, so the limit holds for all that follows. Mesa's shader cache is switched off,
        // as it would write files of its own.
        CliRun r = Cli(run + " " + c.args, "MESA_SHADER_CACHE_DISABLE=true SDL_AUDIODRIVER=dummy " +
                                               kFullDisk + (c.window ? " xvfb-run -a" : ""));
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find(c.error), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Ran "), std::string::npos) << "the run goes on to its end\n" << r.out;
    }
}

// Sets up a narrow moment on purpose: the frames are over and the last save is waiting when the
// signal comes. The run must finish that save and still report the signal in its status.
TEST(Cli, ASignalThatLandsDuringTheQuitSaveStillEndsWithItsExitCode) {
    engine::test::TempDir data;
    const std::string d = data.path().string();
    // A save from an earlier run, so that this one writes only when it quits.
    ASSERT_EQ(Cli("play --scene Level --frames 5 --content " + kContent + " --data-dir " + d).status, 0);
    // Another writer's lock holds the quit save back: it waits up to two seconds for the lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((data.path() / "prefs.db").c_str(), &other), SQLITE_OK);
    // Takes the write lock at once instead of at the first change. Others can still read, so the
    // run can load its save and gets stuck only when it writes.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Running run({"play", "--scene", "Level", "--frames", "60", "--content", kContent, "--data-dir", d});
    // Kept for later and not asserted here. An early return would leave the database open and
    // locked; the check follows once the lock has been given back.
    const bool started = run.ReadUntil("Yok");
    // The 60 frames take a few milliseconds; the signal lands while the save waits, and the
    // lock goes soon after, so the save goes through.
    usleep(700000);
    // The lock is held for 0.7 s before the signal and 0.2 s after it, 0.9 s in all, and so stays
    // within the two seconds that the save is ready to wait.
    kill(run.pid, SIGTERM);
    usleep(200000);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_TRUE(started) << run.output;
    EXPECT_EQ(run.Wait(), 128 + SIGTERM) << run.output;
    EXPECT_NE(run.output.find("Ran 60 frames"), std::string::npos) << "the frames were over\n" << run.output;
    // The line belongs to a signal that stops the frames. It must be missing, which shows that the
    // signal arrived after the loop and was remembered for the status.
    EXPECT_EQ(run.output.find("Quitting on"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("save failed"), std::string::npos) << run.output;
    // 60 frames are one second. The earlier run of 5 frames left less than a tenth of that, so the
    // value can only come from the save that had to wait.
    EXPECT_NEAR(SavedRecord(data.path())["sessionSeconds"].get<float>(), 1.0f, 0.01f) << "the quit save";
}

} // namespace
