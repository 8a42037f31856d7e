/*
 * Runs the splash, the fade between scenes, the quality settings, the exit panel and the singleton
 * base on small content written by the fixture, so that each timing and reference is visible next
 * to the checks. Animation clips drive much of it: a clip's events call methods by name on a
 * component beside the animator, and those lead on to the scene change. Tests that need another
 * configuration write it over the default before they load a scene, and tell which scene is open
 * by its marker object.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/input/VirtualInput.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Application.h"
#include "engine/render/QualitySettings.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Label.h"
#include "game/GameTypes.h"
#include "game/app/Black.h"
#include "game/app/ExitScript.h"
#include "game/app/QualityManager.h"
#include "game/app/Singleton.h"
#include "game/app/SplashManager.h"
#include "game/data/Enums.h"

namespace game::test {
namespace {

using engine::GameObject;

const char* kCurtain = R"({"type": "AnimatorController", "fields": {
  "parameters": [{"name": "IN", "type": "Trigger"}, {"name": "OUT", "type": "Trigger"}],
  "clips": [{"name": "Clear", "length": 0.1},
    {"name": "In", "length": 0.2, "events": [{"time": 0.2, "function": "ActivateLoadingIndicator"}, {"time": 0.2, "function": "GoToScene"}]},
    {"name": "Out", "length": 0.2, "events": [{"time": 0.0, "function": "DeActivateLoadingIndicator"}]}],
  "layers": [{"defaultState": "Clear", "states": [{"name": "Clear", "clip": "Clear"}, {"name": "In", "clip": "In"}, {"name": "Out", "clip": "Out"}],
    "transitions": [{"from": "AnyState", "to": "In", "conditions": [{"parameter": "IN", "mode": "If"}]},
                    {"from": "AnyState", "to": "Out", "conditions": [{"parameter": "OUT", "mode": "If"}]}]}]}})";

// A splash, a menu and a level scene on content of their own, the root object with its fade.
struct ShellFixture : ::testing::Test {
    engine::test::TestWorld tw{0.02};

    ShellFixture() {
        RegisterGameTypes();
        engine::Platform::Reset();
        // Set after the reset, which would otherwise drop it. Kept in memory, so no test finds
        // values saved by another.
        engine::Platform::SetStore(engine::KeyValueStore::OpenInMemory());
        for (const char* q : {"Low", "Medium", "High"})
            tw.WriteContent(std::string("Assets/Quality/") + q + ".json",
                            std::string(R"({"type": "QualityProfile", "fields": {"name": ")") + q + R"("}})");
        // A default for the tests that do not care; the others call WriteConfig again, which
        // replaces the file.
        WriteConfig("Tamsen");
        tw.WriteContent("Assets/Data/GameDatas.json", R"({"type": "GameDatas", "fields": {}})");
        tw.WriteContent("Assets/Anim/Curtain.json", kCurtain);
        // One clip without triggers, so it plays as soon as its object becomes active. Its event
        // at the end calls ActivateScene, received by the SplashBlackOutEvent on the same object.
        tw.WriteContent("Assets/Anim/Close.json", R"({"type": "AnimatorController", "fields": {
            "clips": [{"name": "Close", "length": 0.1, "events": [{"time": 0.1, "function": "ActivateScene"}]}],
            "layers": [{"states": [{"name": "Close", "clip": "Close"}]}]}})");
        tw.WriteContent("Resources/SplashEnv.json", R"({"name": "SplashEnv"})");
        // The animator sits on the Curtain child while Black sits on the root, so
        // BlackAnimatorEvent stands beside the animator and holds a reference back to Black. The
        // root has to outlast a scene change, because Black opens the next scene and is still used
        // afterwards.
        tw.WriteContent("Resources/Root.json", R"({"name": "Root", "components": [{"type": "DoNotDestroy"},
            {"id": "black", "type": "Black", "fields": {"blackAnimator": {"ref": "#curtain"}, "loading": {"ref": "#loading"}}}],
          "children": [
            {"name": "Curtain", "components": [{"id": "curtain", "type": "Animator", "fields": {"controller": {"asset": "Anim/Curtain"}}},
                {"type": "BlackAnimatorEvent", "fields": {"black": {"ref": "#black"}}}]},
            {"id": "loading", "name": "Loading", "active": false}]})");
        // BlackOut is not marked inactive here, unlike Loading in the root object. The tests
        // expect it off straight after the load, so hiding it is left to the scene's own
        // components.
        tw.WriteContent("Scenes/Splash.json", R"({"objects": [
            {"name": "Splash", "components": [{"type": "SplashManager", "fields": {
                "blackOut": {"ref": "#fade"}, "loadingText": {"ref": "#text"}, "gameConfig": {"asset": "Config/GameConfig"},
                "velbrookLogo": {"ref": "#v"}, "tamsenLogo": {"ref": "#t"}, "quorrelLogo": {"ref": "#q"}}}],
             "children": [
                {"name": "Velbrook", "components": [{"id": "v", "type": "Image"}]},
                {"name": "Tamsen", "components": [{"id": "t", "type": "Image"}]},
                {"name": "Quorrel", "components": [{"id": "q", "type": "Image"}]},
                {"name": "Text", "components": [{"id": "text", "type": "Label"}]},
                {"id": "fade", "name": "BlackOut", "components": [{"type": "Animator", "fields": {"controller": {"asset": "Anim/Close"}}},
                    {"type": "SplashBlackOutEvent"}]}]}]})");
        tw.WriteContent("Scenes/Level.json", R"({"objects": [{"name": "LevelMarker"}]})");
        tw.WriteContent("Scenes/Menu.json", R"({"objects": [{"name": "MenuMarker"}]})");
    }
    ~ShellFixture() override { engine::Platform::Reset(); }

    // The same list goes to the splash and to the game play profiles. Order matters: the game
    // applies the third entry, High in the default list.
    void WriteConfig(const std::string& publisher, const std::string& profiles = R"([{"asset": "Quality/Low"},
        {"asset": "Quality/Medium"}, {"asset": "Quality/High"}])") {
        tw.WriteContent("Config/GameConfig.json",
                        R"({"type": "GameConfig", "fields": {"levelOrder": [1], "publisher": ")" + publisher +
                            R"(", "splashRPs": )" + profiles + R"(, "gamePlayRPs": )" + profiles + "}}");
    }
    bool Active(const char* name) {
        GameObject* o = tw.Find(name);
        // An object that does not exist reads as not active, so a false result does not prove that
        // the object is there. Parents are not looked at.
        return o && o->activeSelf();
    }
    // Null once the splash scene has gone, which the tests use to tell that it was left.
    SplashManager* Splash() { return tw.Find<SplashManager>(); }
};

struct LogoCase {
    const char* publisher;
    bool velbrook, tamsen, quorrel;
};
// GoogleTest finds this by its name and argument type and prints the publisher in place of the
// struct's raw bytes.
void PrintTo(const LogoCase& c, std::ostream* os) {
    *os << c.publisher;
}

struct SplashLogos : ShellFixture, ::testing::WithParamInterface<LogoCase> {};

TEST_P(SplashLogos, ShowOnlyThePublishersOwn) {
    const LogoCase& c = GetParam();
    // Written before the scene loads, since the splash takes its logos from the configuration on
    // the way in.
    WriteConfig(c.publisher);
    ASSERT_TRUE(tw.LoadScene("Splash"));
    EXPECT_EQ(Active("Velbrook"), c.velbrook);
    EXPECT_EQ(Active("Tamsen"), c.tamsen);
    EXPECT_EQ(Active("Quorrel"), c.quorrel);
    EXPECT_FALSE(Active("BlackOut"));
}

INSTANTIATE_TEST_SUITE_P(Publishers, SplashLogos,
                         ::testing::Values(LogoCase{"Tamsen", false, true, false},
                                           LogoCase{"NoPublisher", false, false, false},
                                           LogoCase{"Quorrel", false, false, true}),
                         [](const auto& info) { return std::string(info.param.publisher); });

TEST_F(ShellFixture, SplashWaitsForLoadMenuHoweverFastTheLoadIsThenFadesWithinAFrame) {
    ASSERT_TRUE(tw.LoadScene("Splash"));
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(engine::QualitySettings::renderProfile()->name, "High");
    // Far more frames than this tiny scene needs to load. The splash has to stay all the same,
    // with its label saying that the load is done, until LoadMenu is called.
    tw.Step(300);
    ASSERT_TRUE(Splash()) << "the splash left before LoadMenu";
    EXPECT_FALSE(Active("BlackOut"));
    EXPECT_EQ(tw.Find("Text")->GetComponent<engine::Label>()->text, "Game is ready...");

    Splash()->LoadMenu();
    tw.Step();
    EXPECT_TRUE(Active("BlackOut"));
    // Ten frames let the Close clip reach its event, which activates the waiting scene. With this
    // content that scene is Level, in spite of the method's name.
    tw.Step(10);
    EXPECT_FALSE(Splash());
    EXPECT_TRUE(tw.Find("LevelMarker"));
}

TEST_F(ShellFixture, AnEarlyFadeEventStillWaitsForTheLoadAndThenActivates) {
    ASSERT_TRUE(tw.LoadScene("Splash"));
    // The request comes before there is anything to activate, so it has to be remembered until the
    // load is done; if it were dropped, the splash would stay for good.
    Splash()->ActivateScene(); // before the load has started
    tw.Step(5);
    EXPECT_TRUE(tw.Find("LevelMarker"));
}

TEST_F(ShellFixture, BlackInMenuFadesThenOpensTheMenuWithTheLoadingIndicatorShown) {
    ASSERT_TRUE(tw.LoadScene("Level"));
    GameObject* root = tw.Instantiate("Root");
    Black* black = root->GetComponent<Black>();
    black->BlackIn("Menu");
    black->BlackIn("Menu"); // a second press while the fade runs loads once
    EXPECT_EQ(black->sceneName, "Menu");
    // Enough frames for the In clip to reach its closing events and for the scene to open.
    tw.Step(20);
    EXPECT_TRUE(tw.Find("MenuMarker"));
    EXPECT_FALSE(tw.Find("LevelMarker"));
    // Opening the scene does not hide the indicator; that waits for BlackOut, whose clip does it
    // in its first event.
    EXPECT_TRUE(black->loading->activeSelf());
    EXPECT_FALSE(black->isLoading());
    EXPECT_EQ(tw.log().Count("The scene 'Menu' was not loaded"), 0);

    black->BlackOut();
    tw.Step(2);
    EXPECT_FALSE(black->loading->activeSelf());
    black->OpenScene("Nowhere");
    tw.Step(3);
    EXPECT_TRUE(tw.Find("MenuMarker")) << "a scene that does not load leaves the current one";
    // A failed load must clear the flag too, not just a finished one.
    EXPECT_FALSE(black->isLoading());
}

TEST_F(ShellFixture, SetQualityAppliesTheThirdGamePlayProfileForTheLevelOnly) {
    tw.WriteContent("Resources/ZunoPrefab.json", R"({"name": "ZunoPrefab", "components": [
        {"type": "ZunoPrefab", "id": "root", "fields": {"gameConfig": {"asset": "Config/GameConfig"}}},
        {"type": "QualityManager", "fields": {"_zunoPrefab": {"ref": "#root"}}}]})");
    QualityManager* q = tw.Instantiate("ZunoPrefab")->GetComponent<QualityManager>();
    // Values the game would not choose here, so that any change SetQuality makes can be seen.
    engine::QualitySettings::SetRenderProfile(engine::QualityProfile::Create("Other"));
    engine::QualitySettings::SetMasterTextureLimit(2);
    q->SetQuality(SceneNames::Level);
    EXPECT_EQ(engine::QualitySettings::renderProfile()->name, "High");
    EXPECT_EQ(engine::QualitySettings::masterTextureLimit(), 0);

    engine::QualitySettings::SetRenderProfile(engine::QualityProfile::Create("Other"));
    engine::QualitySettings::SetMasterTextureLimit(2);
    // A value other than Level: the profile is left alone, while the texture limit goes back to 0
    // for either scene.
    q->SetQuality(static_cast<SceneNames>(7));
    EXPECT_EQ(engine::QualitySettings::renderProfile()->name, "Other");
    EXPECT_EQ(engine::QualitySettings::masterTextureLimit(), 0);
}

TEST_F(ShellFixture, AShortProfileListIsReportedNotIndexedPast) {
    WriteConfig("Tamsen", R"([{"asset": "Quality/Low"}])");
    // With one entry in the list there is no third to apply, so this profile has to be still in
    // place after the load.
    engine::QualitySettings::SetRenderProfile(engine::QualityProfile::Create("Other"));
    ASSERT_TRUE(tw.LoadScene("Splash"));
    EXPECT_EQ(engine::QualitySettings::renderProfile()->name, "Other");
    // Two separate reports are expected: this one about the missing profile, and a warning that
    // names the file and the place in it.
    EXPECT_EQ(tw.log().Count("has no third quality profile"), 1);
    EXPECT_TRUE(tw.log().Contains("Config/GameConfig.json at /fields/splashRPs: the game applies the third "
                                  "profile of this list, the high one, and there is none",
                                  engine::LogLevel::Warning))
        << "and the configuration said so as it loaded";
}

TEST_F(ShellFixture, TheBackKeyOpensAndClosesTheExitPanel) {
    ASSERT_TRUE(tw.LoadJson(
        R"({"objects": [{"name": "Shell", "components": [{"type": "ExitScript", "fields": {"exitPanel": {"ref": "#panel"}}}]},
        {"id": "panel", "name": "ExitPanel"}]})"));
    // The panel is active in the JSON, so its being off shows that ExitScript closed it at the
    // start.
    EXPECT_FALSE(Active("ExitPanel"));
    for (bool shown : {true, false}) {
        engine::VirtualInput::PressKey(engine::KeyCode::Escape);
        tw.Step();
        // The key goes up and a frame passes before the next round, so that the second press
        // counts as a new one and closes the panel.
        engine::VirtualInput::ReleaseKey(engine::KeyCode::Escape);
        tw.Step();
        EXPECT_EQ(Active("ExitPanel"), shown);
    }
    // Quitting is a request that can be read back; the process runs on and the test can check it.
    tw.Find<ExitScript>()->ExitTheGame();
    EXPECT_TRUE(engine::Application::quitRequested());
}

// A component the game wants once.
class Jukebox : public Singleton<Jukebox> {
public:
    static void Reflect(engine::TypeBuilder<Jukebox>&) {}
    // The flag is static and stays set after a quit, and Instance then returns null. It is cleared
    // before the test and again after it, so that a repeated run starts fresh.
    static void Reset() { m_ShuttingDown = false; }
};

TEST_F(ShellFixture, SingletonIsOneInstanceFromTwoThreadsAndNoneAfterShutdown) {
    engine::TypeRegistry::Register<Jukebox>("Jukebox");
    Jukebox::Reset();
    // Each thread writes a slot of its own, and the slots are read after both joins, so the test
    // itself has no race.
    Jukebox* fromThreads[2] = {nullptr, nullptr};
    std::thread a([&] { fromThreads[0] = Jukebox::Instance(); });
    std::thread b([&] { fromThreads[1] = Jukebox::Instance(); });
    a.join();
    b.join();
    ASSERT_TRUE(fromThreads[0]);
    EXPECT_EQ(fromThreads[0], fromThreads[1]);
    // Equal pointers alone would not show a second object made and then dropped from use, so the
    // world is counted too.
    EXPECT_EQ(tw.world().FindObjectsOfType<Jukebox>().size(), 1u);
    EXPECT_EQ(fromThreads[0]->gameObject().name, "Jukebox (Singleton)");

    tw.world().SendApplicationQuit();
    EXPECT_EQ(Jukebox::Instance(), nullptr);
    EXPECT_EQ(tw.log().Count("[Singleton] Instance 'Jukebox' already destroyed. Returning null."), 1);
    Jukebox::Reset();
}

} // namespace
} // namespace game::test
