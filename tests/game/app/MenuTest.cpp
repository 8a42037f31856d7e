/*
 * Opens the shipped menu with its sound mixed into memory, clicks its switches by name and checks
 * that the player data, the look of the buttons, the haptics and the audible output agree. Each
 * test calls Open first, since the lookups by object name need a loaded scene. The save lives in a
 * temporary folder; a restart ends the world's objects, resets the process-wide settings and opens
 * the menu again, so what is seen afterwards comes from the save.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSink.h"
#include "engine/audio/AudioWorld.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/reflect/JsonRecord.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/app/MenuManager.h"
#include "game/ui/CoinUI.h"
#include "game/ui/HapticBtn.h"
#include "game/ui/SoundBtn.h"
#include "tests/game/ui/ShippedUi.h"

namespace game::test {
namespace {

using engine::Platform;

// What the game's mixer puts out, kept to listen to stretches of it.
struct Capture : engine::AudioSink {
    std::vector<float> samples; // interleaved stereo
    // A frame is one left and one right sample, so twice as many floats as frames are copied: 256
    // frames add 512 floats.
    void Write(const float* s, size_t frames) override { samples.insert(samples.end(), s, s + 2 * frames); }
    // A mark is an index into samples, counted in floats and not in frames. It stays valid because
    // samples only grows.
    size_t mark() const { return samples.size(); }
    // The loudest sample written since the mark.
    float PeakSince(size_t mark) const {
        // Starting from zero, a stretch with nothing in it also reads as silence, so a test for
        // silence needs a loud stretch before it.
        float peak = 0;
        for (size_t i = mark; i < samples.size(); ++i) peak = std::max(peak, std::fabs(samples[i]));
        return peak;
    }
};

// The shipped menu opened straight away, as a start scene, with a save on disk and its sound mixed.
struct Menu : ShippedUi {
    engine::test::TempDir save;
    std::shared_ptr<Capture> out = std::make_shared<Capture>();

    // Both are set before a scene loads, so that the player data is read from this folder and the
    // sink is listening when the music starts. The audio world gets the sink as a shared pointer;
    // the fixture keeps its own to read the samples.
    Menu() {
        Platform::SetStore(engine::KeyValueStore::Open(save.path()));
        engine::AudioWorld::For(tw.world()).AddSink(out);
    }
    void Open() {
        ASSERT_TRUE(tw.LoadScene("Menu")) << tw.log().Text();
        tw.StepSeconds(1); // the music starts a tenth of a second in
    }
    // The loudest the mix gets over the next second.
    float PeakOverASecond() {
        const size_t from = out->mark();
        tw.StepSeconds(1);
        return out->PeakSince(from);
    }
    static engine::CanvasGroup& Look(const char* button) {
        return *engine::GameObject::Find(button)->GetComponent<engine::CanvasGroup>();
    }
    static std::string Caption(const char* button) {
        return engine::GameObject::Find(button)
            ->transform()
            .Find("Text")
            ->gameObject()
            .GetComponent<engine::Label>()
            ->text;
    }
    // The application ends (saving on the way out) and starts again: every object goes, the
    // output and the haptics come back as a new process has them.
    void Restart() {
        // Quit is sent while the objects still exist, because the save is written in answer to it;
        // destroying them first would lose the settings.
        tw.world().SendApplicationQuit();
        tw.world().DestroySceneObjects();
        for (const auto& go : tw.world().objects()) engine::Destroy(go.get());
        tw.Step();
        // Volume and haptics belong to the process and outlive the objects. Put back to on here,
        // they read off after a restart only if the menu applied the saved settings.
        engine::AudioListener::SetVolume(1);
        Platform::haptics().SetActive(true);
        tw.content().ClearCache(); // a fresh player record, read from the save
        Open();
    }
};

TEST_F(Menu, AsTheStartSceneItShowsTheWalletAndTheLevelAndItsSwitchesTheSettings) {
    Open();
    EXPECT_EQ(Text(tw.Find<CoinUI>()->coinCountText), std::to_string(Data().coinCount));
    EXPECT_EQ(Text(tw.Find<MenuManager>()->gemText), std::to_string(Data().gemCount));
    EXPECT_EQ(Text(tw.Find<MenuManager>()->levelText), "LEVEL 1");
    for (const char* button : {"SoundButton", "HapticButton", "MusicButton", "NotificationButton"}) {
        EXPECT_FLOAT_EQ(Look(button).alpha(), 1) << button;
        EXPECT_NE(Caption(button).find(" On"), std::string::npos) << button << ": " << Caption(button);
    }
    EXPECT_EQ(tw.log().Count(engine::LogLevel::Error), 0) << tw.log().Text();
}

TEST_F(Menu, SoundOffSilencesTheMusicAndDimsTheSwitchUntilItIsTurnedOnAgain) {
    Open();
    // A loud reading first gives the zero further down its meaning: the output works and the music
    // was playing.
    ASSERT_GT(PeakOverASecond(), 0.01f) << "the menu's music plays";
    ClearSounds();
    ClearPulses();
    ASSERT_TRUE(engine::UI::Click("SoundButton"));
    EXPECT_FALSE(Data().soundOn);
    EXPECT_FLOAT_EQ(Look("SoundButton").alpha(), 0.4f);
    EXPECT_EQ(Caption("SoundButton"), "Sound Off");
    EXPECT_EQ(Pulses(), (std::vector<std::string>{"kind 8"})) << "the switch's soft pulse";
    EXPECT_EQ(PeakOverASecond(), 0) << "nothing is heard, the music included";
    EXPECT_TRUE(Data().music) << "the music setting itself stays on";

    ASSERT_TRUE(engine::UI::Click("SoundButton"));
    EXPECT_FLOAT_EQ(Look("SoundButton").alpha(), 1);
    EXPECT_EQ(Caption("SoundButton"), "Sound On");
    tw.Step();
    // Two clicks were made since the sounds were cleared, yet one play is expected: the click that
    // switches sound off makes no sound itself.
    EXPECT_EQ(engine::AudioWorld::For(tw.world()).CountPlays("Toggle"), 1)
        << "the click, heard once sound is on";
    EXPECT_GT(PeakOverASecond(), 0.01f);
}

TEST_F(Menu, HapticsOffDimsTheSwitchAndStopsThePulses) {
    Open();
    ClearPulses();
    ASSERT_TRUE(engine::UI::Click("HapticButton"));
    EXPECT_FALSE(Data().haptic);
    EXPECT_FLOAT_EQ(Look("HapticButton").alpha(), 0.4f);
    EXPECT_EQ(Caption("HapticButton"), "Haptic Off");
    EXPECT_FALSE(Platform::haptics().active());
    // The setting has to take effect before the pulse is asked for, in both directions: switching
    // off gives no pulse, switching on gives exactly one.
    EXPECT_TRUE(Pulses().empty()) << "turned off, the switch's own pulse is not felt";
    ASSERT_TRUE(engine::UI::Click("HapticButton"));
    EXPECT_TRUE(Platform::haptics().active());
    EXPECT_EQ(Pulses(), (std::vector<std::string>{"kind 8"}));
}

TEST_F(Menu, TheSwitchesSurviveARestart) {
    Open();
    for (const char* button : {"SoundButton", "HapticButton", "MusicButton"})
        ASSERT_TRUE(engine::UI::Click(button)) << button;
    Restart();
    // Two layers are checked: the JSON text in the store, then the record the reopened menu works
    // with.
    const engine::Json saved = engine::Json::parse(Platform::store().GetString("GameDatas"));
    EXPECT_EQ(saved["soundOn"], false);
    EXPECT_EQ(saved["haptic"], false);
    EXPECT_EQ(saved["music"], false);
    EXPECT_FALSE(Data().soundOn || Data().haptic || Data().music);
    for (const char* button : {"SoundButton", "HapticButton", "MusicButton"}) {
        EXPECT_FLOAT_EQ(Look(button).alpha(), 0.4f) << button;
        EXPECT_NE(Caption(button).find(" Off"), std::string::npos) << button << ": " << Caption(button);
    }
    EXPECT_EQ(engine::AudioListener::volume(), 0);
    EXPECT_FALSE(Platform::haptics().active());
    EXPECT_EQ(PeakOverASecond(), 0);
}

// Switched off in the menu, sound and haptics read off in the level's pause menu too; sound turned
// on there is heard again.
TEST_F(Menu, ThePauseMenuAgreesWithTheMenuSwitches) {
    Open();
    ASSERT_TRUE(engine::UI::Click("SoundButton"));
    ASSERT_TRUE(engine::UI::Click("HapticButton"));
    ASSERT_TRUE(engine::UI::Click("PlayButton"));
    tw.StepSeconds(1.5); // through the fade into the level
    UIManager* hud = Hud();
    ASSERT_TRUE(hud && hud->gameObject().activeInHierarchy()) << tw.log().Text();
    ASSERT_TRUE(engine::UI::Click("ZunoPrefab/GameUI/PauseButton"));
    EXPECT_TRUE(Shown(hud->pauseSoundFXOff));
    EXPECT_FALSE(Shown(hud->pauseSoundFXOn));
    EXPECT_FALSE(hud->hapticToggle->isOn());
    EXPECT_EQ(engine::AudioListener::volume(), 0);
    // The slider's value is not the listener's volume: 0.6 turns the sound setting on and the
    // volume goes to 1.
    ASSERT_TRUE(engine::UI::SetSliderValue("ZunoPrefab/GameUI/PausePanel/Card/Sound/Slider", 0.6f));
    EXPECT_TRUE(Data().soundOn);
    EXPECT_EQ(engine::AudioListener::volume(), 1) << "on in the pause menu is heard";
    ASSERT_TRUE(engine::UI::SetSliderValue("ZunoPrefab/GameUI/PausePanel/Card/Sound/Slider", 0));
    EXPECT_EQ(engine::AudioListener::volume(), 1) << "effects off there leave the music to its slider";
}

} // namespace
} // namespace game::test
