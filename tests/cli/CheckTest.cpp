// `zuno check`: every error in a content folder, each in its own words.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/testing/MediaBytes.h"
#include "engine/testing/StoreFiles.h"
#include "tests/cli/CliFixture.h"

namespace zuno::test {
namespace {

// A clean result needs two signs: exit status 0 and the total in the printed summary. The other
// tests here expect status 1 from check, so together they tie the status to whether errors were
// found.
TEST(Cli, TheShippedContentChecksClean) {
    CliRun r = Cli("check " + kContent);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("0 error(s)"), std::string::npos) << r.out;
}

// One run checks one folder that holds all the faults at once, so an error in one file must not
// keep the check from reaching the next. The closing total depends on the whole folder: the
// table's 16 entries, the pipe, the linked file, and two quality lists in each of the two game
// configurations give 16 + 1 + 1 + 4 = 22. A new entry has to raise that number by the errors it
// causes.
TEST(Cli, CheckReportsEveryMalformedFileWithItsOwnError) {
    engine::test::TempDir dir;
    struct Bad {
        const char* file;
        // A std::string, because the deeply nested entry is put together at run time. Its expected
        // column can be worked out: 12 characters stand before the brackets and the object is
        // level 1, so the 999th bracket is level 1000 at column 1011, and the next, at column
        // 1012, is one too deep.
        std::string text;
        // Matched as a substring of the output, so an entry may leave out the file name and give
        // the pointer and the message alone, as the one for UnknownField.json does.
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
         "Config/Noise.json at /fields/file: the sound file 'Audio/Notes.wav' cannot be read: neither a WAV "
         "file"},
    };
    for (const auto& b : bad) dir.Write(b.file, b.text);
    // The file exists but holds plain text, so Noise.json fails on what is in it, while
    // Silent.json names a file that is not written and fails as missing.
    dir.Write("Audio/Notes.wav", "la la la");
    // A valid scene among the broken ones adds nothing to the total, so an error wrongly put on it
    // shows up in the count.
    dir.Write("Scenes/Fine.json", R"({"objects": [{"name": "ok"}]})");
    // Both level orders name level 2, so its template has to exist. With it, [2, 5] fails at index
    // 1 alone, and the [2] of Tuning.json is a list of one level, which makes 1 the upper limit
    // that its minRandomLevelStart of 0 is held against.
    dir.Write("Resources/Levels/Level2.json", R"({"name": "Level2"})");
    // Opening a FIFO for reading blocks until a writer turns up, and none does here. The check has
    // to tell what kind of file it is before it opens it, or Cli would wait without end.
    ASSERT_EQ(::mkfifo((dir.path() / "Scenes/Pipe.json").c_str(), 0600), 0);
    engine::test::TempDir outside;
    outside.Write("Leak.json", R"({"type": "AudioClip"})");
    // The link sits inside the content folder and its target does not, so Leak.json can be listed
    // by name and still has to be refused.
    std::filesystem::create_directory_symlink(outside.path(), dir.path() / "Assets");
    CliRun r = Cli("check " + dir.path().string());
    EXPECT_EQ(r.status, 1) << r.out;
    for (const auto& b : bad) EXPECT_NE(r.out.find(b.error), std::string::npos) << b.file << "\n" << r.out;
    for (const char* error :
         {"error: Scenes/Pipe.json: is not a regular file",
          "error: Assets/Leak.json: the name 'Leak' is refused: it leads outside the content folder"})
        EXPECT_NE(r.out.find(error), std::string::npos) << r.out;
    // Tuning.json's two lists are looked for by name; the same two of GameConfig.json are covered
    // by the total below.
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
    // Two images and one sprite file: Coin is found and Gem is not, so the pointer has to name
    // object 1 and the total has to be 1. The slash in 'Icons/Gem' turns into a subfolder of
    // Assets/Sprites in the path that is reported.
    engine::test::TempDir dir;
    dir.Write("Scenes/Hud.json", R"({"objects": [
        {"name": "Coin", "components": [{"type": "Image", "fields": {"sprite": "Coin"}}]},
        {"name": "Gem", "components": [{"type": "Image", "fields": {"sprite": "Icons/Gem"}}]}]})");
    // copy_file makes no missing folders, so the target's folder has to be there first.
    fs::create_directories(dir.path() / "Assets/Sprites");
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
    // Two objects play the same controller: the template Waver, which has Arm and Arm/Hand below
    // it, and Gate/Statue in the scene, which has Arm alone. 'Amr' fits neither and is reported
    // for both, 'Arm/Hand' fails for the statue, and 2 + 1 gives the 3 errors. The scene's own use
    // of the template adds none.
    engine::test::TempDir dir;
    dir.Write("Assets/Anim/Wave.json", R"({"type": "AnimationClip", "fields": {"length": 1, "curves": [
        {"path": "Arm", "property": "localRotation.z", "curve": [[0, 0], [1, 40]]},
        {"path": "Amr", "property": "localRotation.x", "curve": [[0, 0], [1, 40]]}]}})");
    // Clip 0 is a reference, so what is wrong with it is reported in Wave.json; clip 1 is written
    // out in place, so its pointer starts at /fields/clips/1 of the controller. The empty path in
    // its first curve is not an error, as the total shows.
    dir.Write("Assets/Anim/Waver.json", R"({"type": "AnimatorController", "fields": {
        "clips": [{"asset": "Anim/Wave"},
                  {"name": "Bow", "length": 1, "curves": [
                      {"path": "", "property": "localRotation.x", "curve": [[0, 0], [1, 30]]},
                      {"path": "Arm/Hand", "property": "localScale.y", "curve": [[0, 1], [1, 2]]}]}],
        "layers": [{"states": [{"name": "Wave", "clip": "Wave"}, {"name": "Bow", "clip": "Bow"}]}]}})");
    // The same component text goes into the template and into the statue, so the two differ in the
    // children below them and not in what they play.
    const char* waver = R"({"type": "Animator", "fields": {"controller": {"asset": "Anim/Waver"}}})";
    dir.Write("Resources/Waver.json",
              std::string(R"({"name": "Waver", "components": [)") + waver +
                  R"(], "children": [{"name": "Arm", "children": [{"name": "Hand"}]}]})");
    // The statue is inactive and still has to be checked.
    dir.Write("Scenes/Park.json", std::string(R"({"objects": [{"template": "Waver"},
        {"name": "Gate", "children": [{"name": "Statue", "active": false, "components": [)") +
                                      waver + R"(], "children": [{"name": "Arm"}]}]}]})");
    CliRun r = Cli("check " + dir.path().string());
    EXPECT_EQ(r.status, 1) << r.out;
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
    engine::test::TempDir dir;
    const fs::path coin = fs::path(kContent) / "Assets/Sprites/Coin.png";
    fs::create_directories(dir.path() / "Assets/Sprites");
    fs::copy_file(coin, dir.path() / "Assets/Sprites/Coin.png");
    fs::copy_file(coin, dir.path() / "Assets/Sprites/Cut.png");
    // Half of the bytes leave a file that starts as a picture and ends too early, so the error
    // expected is about the image data and not about its size.
    fs::resize_file(dir.path() / "Assets/Sprites/Cut.png", fs::file_size(coin) / 2);
    // 16384 a side is above the limit of 4096. The message expected is about the size, so the
    // dimensions have to be judged before the pixels are decoded.
    dir.Write("Assets/Sprites/Huge.png", engine::test::PngHeader(16384, 16384));
    CliRun r = Cli("check " + dir.path().string());
    EXPECT_EQ(r.status, 1) << r.out;
    // The summary counts the good picture too: 3 sprites looked at, 2 of them at fault.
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
    struct Case {
        const char* file;
        const char* text; // null: a folder where the file should be
        // Looked for in the output of both commands, which is what holds check and play to the
        // same words.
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
    // Each case starts from content that works and replaces a single configuration file, so the
    // error can only come from that file. The physics cases keep the good project.json and so have
    // a scene to start.
    for (const Case& c : cases) {
        // The null has to be caught here, since a std::string cannot be joined with a null
        // pointer.
        SCOPED_TRACE(std::string(c.file) + " " + (c.text ? c.text : "(a folder)"));
        engine::test::TempDir dir;
        // A scene with a collider, so that the run reads the physics settings.
        dir.Write("content/Scenes/Splash.json",
                  R"({"objects": [{"name": "Floor", "components": [{"type": "BoxCollider"}]}]})");
        dir.Write("content/Config/project.json", R"({"startScene": "Splash"})");
        const fs::path at = dir.path() / "content" / c.file;
        // For project.json it clears the working file written above; for physics.json there is
        // nothing to remove, and the call returns false without an error. A folder could not be
        // made while a file of that name stood in its place.
        fs::remove(at);
        if (c.text)
            dir.Write(std::string("content/") + c.file, c.text);
        else
            fs::create_directories(at);
        const std::string content = (dir.path() / "content").string();
        CliRun check = Cli("check " + content);
        EXPECT_EQ(check.status, 1) << check.out;
        EXPECT_NE(check.out.find(std::string("error: ") + c.error), std::string::npos) << check.out;
        // The data folder is the parent of the content folder, so the save lands beside the
        // content and not in it.
        CliRun play =
            Cli("play --frames 3 --strict --content " + content + " --data-dir " + dir.path().string());
        // With --strict a logged error has to fail the run even where it goes on to its last
        // frame, as with the extra member 'version' or the default physics.
        EXPECT_NE(play.status, 0) << play.out;
        EXPECT_NE(play.out.find(std::string("error: ") + c.error), std::string::npos) << play.out;
        EXPECT_NE(play.out.find(c.then), std::string::npos) << play.out;
    }
}

} // namespace
} // namespace zuno::test
