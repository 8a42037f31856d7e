/*
 * Exercises content edits made while a scene runs: when the edited content loads, the scene is
 * loaded again at the end of the frame, and when it does not, the running scene goes on and
 * problem() says why. The fixture writes a scene that uses a template that uses an asset, and
 * starts the reloader once those files are there. Tests then edit files and either call Poll with
 * a time of their choosing or hand the file names to Reload; tw.Step runs the frame in which the
 * scene switches. The last two tests turn to ContentDatabase, to what a file's path stands for and
 * which cached assets an edit drops.
 */
#include "engine/content/ContentReload.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavCodec.h"
#include "engine/content/SceneManager.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Label.h"

using namespace engine;

namespace content_reload_test {

// The default of 1 differs from the values written in the content, 2 and later 5, so a gauge that
// was not read shows up. Through `inner` one asset can use another, which the test of forgetting
// relies on.
struct Gauge : Asset {
    float full = 1;
    std::shared_ptr<Gauge> inner;
    static void Reflect(TypeBuilder<Gauge>& t) {
        t.Field("full", &Gauge::full).Field("inner", &Gauge::inner);
    }
};

// Ties the asset to the scene by way of the template, so that an edit of any of the three files
// bears on what is playing.
struct Dial : Component {
    std::shared_ptr<Gauge> gauge;
    static void Reflect(TypeBuilder<Dial>& t) { t.Field("gauge", &Dial::gauge); }
};

// A printf format: WriteSign puts the label's text in place of %s.
constexpr const char* kSign = R"({"objects": [
    {"name": "Sign", "components": [{"type": "Label", "fields": {"text": "%s"}}]},
    {"template": "Post"}
]})";

// A sign scene made of a label and a post (a template with a dial reading a gauge asset), and a
// template no scene uses.
struct ContentReloadFixture : ::testing::Test {
    test::TestWorld tw;
    // Built on the world and content of `tw`, and used by `reload`, so the three members have to
    // stay in this order.
    ContentCheck check{tw.world(), tw.content()};
    std::optional<ContentReload> reload; // watching from when the content is written

    ContentReloadFixture() {
        // The content below names these types by string, so they must be registered before
        // anything is loaded.
        TypeRegistry::Register<Gauge>("Test.ReloadGauge");
        TypeRegistry::Register<Dial>("Test.ReloadDial");
        WriteSign("Before");
        tw.WriteContent("Resources/Post.json", R"({"name": "Post", "components": [{"type": "Test.ReloadDial",
            "fields": {"gauge": {"asset": "Gauge"}}}]})");
        tw.WriteContent("Assets/Gauge.json", R"({"type": "Test.ReloadGauge", "fields": {"full": 2}})");
        tw.WriteContent("Resources/Spare.json", R"({"name": "Spare"})");
        tw.WriteContent("Config/project.json", R"({"startScene": "Sign"})");
        // Comes last, so that the files written above are the starting state and not edits.
        reload.emplace(tw.world(), check);
    }
    void WriteSign(const std::string& text) {
        char json[512];
        // The text goes in without JSON escaping, so it must hold no quotes or backslashes.
        // Whatever does not fit in 512 bytes is cut off, which would leave broken JSON.
        std::snprintf(json, sizeof json, kSign, text.c_str());
        tw.WriteContent("Scenes/Sign.json", json);
    }
    std::string SignText() {
        GameObject* sign = tw.Find("Sign");
        // Gives a text that matches no expected label when the sign is gone, in place of following
        // a null pointer.
        return sign ? sign->GetComponent<Label>()->text : "(no sign)";
    }
    // Needs a scene with a dial and its gauge loaded; neither pointer is checked.
    float Full() { return tw.Find<Dial>()->gauge->full; }
};

TEST_F(ContentReloadFixture, AnEditedFileIsPlayedAtTheNextFrameAndWhatIsKeptAcrossLoadsStays) {
    ASSERT_TRUE(tw.LoadScene("Sign")) << tw.log().Text();
    GameObject* kept = tw.world().CreateGameObject("Kept");
    DontDestroyOnLoad(*kept);
    int switched = 0;
    // Called during Poll, while the old scene is still there: the count is 1 before the label
    // changes.
    reload->beforeSwitch = [&] { ++switched; };
    WriteSign("After");
    tw.WriteContent("Assets/Gauge.json", R"({"type": "Test.ReloadGauge", "fields": {"full": 5}})");
    // Found by looking, as a running game finds it.
    reload->Poll(FileWatcher::Clock::now() + FileWatcher::kInterval);
    EXPECT_EQ(switched, 1);
    EXPECT_EQ(SignText(), "Before") << "the scene switches at the end of the frame";
    tw.Step();
    EXPECT_EQ(SignText(), "After");
    EXPECT_EQ(Full(), 5) << "the asset is read again, not taken from the cache";
    // The same pointer, so the object itself outlived the load and was not made anew.
    EXPECT_EQ(tw.Find("Kept"), kept);
    EXPECT_EQ(tw.log().Count(LogLevel::Error), 0) << tw.log().Text();
    EXPECT_TRUE(
        tw.log().Contains("Content: Assets/Gauge.json (and 1 more) changed; reloading the scene 'Sign'"))
        << tw.log().Text();
    EXPECT_EQ(reload->problem(), "");
}

// An edit seen while the game switches scenes waits for the switch: it never undoes it.
TEST_F(ContentReloadFixture, AnEditWaitsForASceneLoadOnItsWay) {
    ASSERT_TRUE(tw.LoadScene("Sign")) << tw.log().Text();
    tw.WriteContent("Scenes/Other.json", R"({"objects": [{"name": "Other"}]})");
    // Only asks for the scene; the switch comes with the Step below. Reloading 'Sign' before that
    // would put the old scene back in place of 'Other'.
    SceneManager::For(tw.world()).LoadScene("Other");
    WriteSign("After");
    const auto now = FileWatcher::Clock::now();
    reload->Poll(now + FileWatcher::kInterval);
    EXPECT_FALSE(tw.log().Contains("Content: Scenes/")) << tw.log().Text();
    tw.Step();
    // Nothing has been written since the first Poll, so the two edits reported now were held over
    // from it. The scene reloaded is the one now playing.
    reload->Poll(now + 2 * FileWatcher::kInterval);
    EXPECT_TRUE(
        tw.log().Contains("Content: Scenes/Other.json (and 1 more) changed; reloading the scene 'Other'"))
        << tw.log().Text();
    tw.Step();
    EXPECT_TRUE(tw.Find("Other") && !tw.Find("Sign"));
}

// Whatever no longer loads, the running scene plays on, the problem names the file and the place
// in it, and the next good edit is played.
TEST_F(ContentReloadFixture, AFileThatNoLongerLoadsLeavesTheRunningSceneAndSaysWhy) {
    struct Case {
        const char* name;
        const char* file;
        const char* text;
        const char* problem;
    } cases[] = {
        {"the scene is not JSON", "Scenes/Sign.json", R"({"objects": [)", "Scenes/Sign.json: not valid JSON"},
        {"the scene's template has an unknown component", "Resources/Post.json",
         R"({"name": "Post", "components": [{"type": "Flux"}]})",
         "Resources/Post.json at /components/0/type: unknown component type 'Flux'"},
        {"a template the scene does not use", "Resources/Spare.json", R"({"name": 3})",
         "Resources/Spare.json at /name: "},
        {"an asset of a wrong value", "Assets/Gauge.json",
         R"({"type": "Test.ReloadGauge", "fields": {"full": "brim"}})",
         "Assets/Gauge.json at /fields/full: expected a number, got the string \"brim\""},
        {"the project's start scene is not there", "Config/project.json", R"({"startScene": "Gone"})",
         "Config/project.json at /startScene: no scene 'Gone'"},
    };
    // Every case breaks one file, checks that nothing moved, mends the file and checks that the
    // mended content is played.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(tw.LoadScene("Sign")) << tw.log().Text();
        tw.log().Clear();
        GameObject* sign = tw.Find("Sign");
        std::string good;
        {
            // Keeps the good text before it is overwritten; the inner block closes the file before
            // that happens.
            std::ifstream in(tw.dir().path() / "content" / c.file);
            good.assign(std::istreambuf_iterator<char>(in), {});
        }
        tw.WriteContent(c.file, c.text);
        EXPECT_FALSE(reload->Reload({c.file}));
        // Two frames, to give a switch that was wrongly asked for time to happen.
        tw.Step(2);
        EXPECT_EQ(tw.Find("Sign"), sign) << "the same objects play on";
        EXPECT_NE(reload->problem().find(c.problem), std::string::npos) << reload->problem();
        EXPECT_TRUE(tw.log().Contains(std::string(c.file) + " changed but does not load")) << tw.log().Text();

        tw.WriteContent(c.file, good);
        // The sign changes along with the mended file, so that the reload can be seen even when
        // the mended file is one the label does not show. In the first case this replaces the text
        // just put back.
        WriteSign("Mended");
        EXPECT_TRUE(reload->Reload({c.file, "Scenes/Sign.json"})) << reload->problem();
        tw.Step();
        EXPECT_EQ(SignText(), "Mended");
        EXPECT_EQ(reload->problem(), "");
        // Leaves the content as the next case expects to find it.
        WriteSign("Before");
    }
}

TEST_F(ContentReloadFixture, AFileTakenAwayMattersOnlyToWhatUsesIt) {
    ASSERT_TRUE(tw.LoadScene("Sign")) << tw.log().Text();
    // No scene uses Spare, so its absence is no problem, while a Spare that is there but wrong is
    // one, as the test above shows.
    std::filesystem::remove(tw.dir().path() / "content/Resources/Spare.json");
    EXPECT_TRUE(reload->Reload({"Resources/Spare.json"})) << reload->problem();
    std::filesystem::remove(tw.dir().path() / "content/Resources/Post.json");
    EXPECT_FALSE(reload->Reload({"Resources/Post.json"}));
    EXPECT_NE(reload->problem().find("missing template 'Post'"), std::string::npos) << reload->problem();
}

TEST(ContentDatabase, AFileStandsForTheKindAndNameOfItsFolder) {
    using Place = std::optional<std::pair<ContentKind, std::string>>;
    // The name is the path without the kind's folder and the extension, with inner folders kept.
    // Sprites have a folder of their own inside Assets. A sound, a foreign extension or an empty
    // name stands for nothing.
    const std::pair<const char*, Place> cases[] = {
        {"Scenes/Level.json", Place{{ContentKind::Scene, "Level"}}},
        {"Resources/Levels/Level1.json", Place{{ContentKind::Template, "Levels/Level1"}}},
        {"Assets/Anim/Wave.json", Place{{ContentKind::Asset, "Anim/Wave"}}},
        {"Assets/Sprites/Coin.png", Place{{ContentKind::Sprite, "Coin"}}},
        {"Config/GameConfig.json", Place{{ContentKind::Config, "GameConfig"}}},
        {"Audio/Sfx/Hit.wav", std::nullopt},
        {"Scenes/Level.txt", std::nullopt},
        {"Scenes/.json", std::nullopt},
    };
    for (const auto& [file, place] : cases) EXPECT_EQ(ContentDatabase::PlaceOfFile(file), place) << file;
}

// An edit forgets the assets that read the file, themselves or through an asset or a sound they
// use; every other asset stays the one instance its users share (a record of running state, say).
TEST_F(ContentReloadFixture, AnEditForgetsWhatReadTheFileAndNothingElse) {
    // Outer uses Gauge, Hit uses a sound, and Record uses nothing, so each way of depending on a
    // file has its own asset.
    tw.WriteContent("Assets/Outer.json",
                    R"({"type": "Test.ReloadGauge", "fields": {"inner": {"asset": "Gauge"}}})");
    tw.WriteContent("Assets/Record.json", R"({"type": "Test.ReloadGauge"})");
    tw.WriteContent("Assets/Hit.json", R"({"type": "AudioClip", "fields": {"file": "Audio/Hit.wav"}})");
    tw.WriteContent("Audio/Hit.wav", WavCodec::Header16(8000, 1, 1600) + std::string(1600, '\0'));
    const char* names[] = {"Gauge", "Outer", "Record", "Hit"};
    struct Case {
        std::vector<std::string> files;
        std::set<std::string> forgotten;
    } cases[] = {
        {{"Assets/Gauge.json"}, {"Gauge", "Outer"}},
        {{"Audio/Hit.wav"}, {"Hit"}},
        {{"Scenes/Sign.json", "Resources/Post.json"}, {}},
        {{"Assets/Outer.json", "Assets/Record.json"}, {"Outer", "Record"}},
    };
    // Forgetting runs from a used asset to its users and not back: editing Gauge drops Outer too,
    // but editing Outer leaves Gauge cached.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.front());
        std::vector<ContentError> errors;
        // Holding the old assets keeps their memory taken, so a newly read one cannot land at the
        // same address and pass for the old one in the comparison below.
        std::map<std::string, std::shared_ptr<Asset>> before;
        for (const char* name : names) before[name] = tw.content().LoadAsset(name, errors);
        ASSERT_TRUE(errors.empty()) << errors.front().ToString();
        tw.content().Forget(c.files);
        for (const char* name : names)
            EXPECT_EQ(tw.content().LoadAsset(name, errors) != before[name], c.forgotten.contains(name))
                << name;
    }
}

} // namespace content_reload_test
