/*
 * Exercises the pause menu and the settings and coin components against the running game. Each
 * test starts a level, acts through clicks, slider moves or direct calls, and then checks that the
 * stored data agrees with what the widgets show and, where it applies, with the clock, the audio
 * or the haptics. The first four tests use the HUD's own pause panel, while the last two attach
 * the components to objects they create themselves.
 */
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioWorld.h"
#include "engine/core/Time.h"
#include "engine/ui/UI.h"
#include "game/ui/CoinUI.h"
#include "game/ui/HapticBtn.h"
#include "game/ui/SoundBtn.h"
#include "tests/game/ui/ShippedUi.h"

namespace game::test {
namespace {

using PauseMenu = ShippedUi;

TEST_F(PauseMenu, PausingTwiceStopsTheGameAndStartsItAgain) {
    StartLevel();
    UIManager* hud = Hud();
    ASSERT_TRUE(engine::UI::Click("ZunoPrefab/GameUI/PauseButton"));
    EXPECT_TRUE(Shown(hud->pauseAnimator));
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // With the time scale at 0 a second of stepping must subtract nothing, so the countdown can be
    // compared exactly, with no tolerance.
    const float countdown = hud->_gameManager->_levelManager->countDownTimerDecrease;
    tw.StepSeconds(1);
    EXPECT_EQ(hud->_gameManager->_levelManager->countDownTimerDecrease, countdown);
    ASSERT_TRUE(engine::UI::Click("ZunoPrefab/GameUI/PausePanel/Card/ResumeButton"));
    EXPECT_FALSE(Shown(hud->pauseAnimator));
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(PauseMenu, SlidersSetVolumesAndTurnSoundOffAtZero) {
    StartLevel();
    UIManager* hud = Hud();
    hud->Pause();
    struct Case {
        const char* slider;
        float value;
        bool on;
    } cases[] = {{"Music/Slider", 0, false},
                 {"Music/Slider", 0.7f, true},
                 {"Sound/Slider", 0, false},
                 {"Sound/Slider", 0.3f, true}};
    // Zero comes before the non-zero value for each slider, so the second move also has to turn
    // the sound back on.
    for (const Case& c : cases) {
        ASSERT_TRUE(engine::UI::SetSliderValue(std::string("ZunoPrefab/GameUI/PausePanel/Card/") + c.slider,
                                               c.value));
        // The first letter of the path tells the sliders apart: M selects the music fields,
        // anything else the sound effect ones.
        const bool music = c.slider[0] == 'M';
        EXPECT_EQ(music ? Data().music : Data().soundOn, c.on) << c.slider << " " << c.value;
        EXPECT_FLOAT_EQ(music ? Data().musicVolume : Data().soundFXVolume, c.value);
        EXPECT_EQ(Shown(music ? hud->pauseMusicOn : hud->pauseSoundFXOn), c.on);
        EXPECT_EQ(Shown(music ? hud->pauseMusicOff : hud->pauseSoundFXOff), !c.on);
    }
    // The sound slider has since moved to 0 and then 0.3, and the music slider must have kept its
    // own value.
    EXPECT_FLOAT_EQ(hud->pauseMusicSlider->value(), 0.7f);
}

TEST_F(PauseMenu, TheHapticsToggleClicksAndPulsesOnlyWhenTurnedOn) {
    StartLevel();
    Hud()->Pause();
    // Set after the menu has opened, yet the first press must still give true: a press inverts the
    // stored setting.
    Data().haptic = false;
    for (bool on : {true, false}) {
        // Plays add up over both presses, so the count is taken beforehand and one more is
        // expected; pulses are cleared instead.
        const int clicks = engine::AudioWorld::For(tw.world()).CountPlays("Toggle");
        ClearPulses();
        ASSERT_TRUE(engine::UI::Click("ZunoPrefab/GameUI/PausePanel/Card/Haptics/Toggle"));
        EXPECT_EQ(Data().haptic, on);
        tw.Step();
        EXPECT_EQ(engine::AudioWorld::For(tw.world()).CountPlays("Toggle"), clicks + 1) << "sound 43";
        // The click sounds on both presses, but the pulse comes just from the one that turns
        // haptics on.
        EXPECT_EQ(Pulses(), on ? std::vector<std::string>{"kind 6"} : std::vector<std::string>{});
    }
}

// The toggle is authored on; it shows the setting as the pause finds it, and as a press leaves it.
TEST_F(PauseMenu, TheHapticsToggleShowsTheSettingAtEveryPause) {
    StartLevel();
    UIManager* hud = Hud();
    // False goes first because the toggle is authored on: a pause that failed to refresh it would
    // show up at once.
    for (bool stored : {false, true}) {
        Data().haptic = stored;
        hud->Pause();
        EXPECT_EQ(hud->hapticToggle->isOn(), stored) << "opened with haptics " << stored;
        ASSERT_TRUE(engine::UI::Click("ZunoPrefab/GameUI/PausePanel/Card/Haptics/Toggle"));
        EXPECT_EQ(Data().haptic, !stored);
        EXPECT_EQ(hud->hapticToggle->isOn(), !stored) << "after a press";
        // This second call closes the menu, so the next pass opens it afresh and has to read the
        // setting again.
        hud->Pause();
    }
    // Turned off elsewhere (the settings button) while the menu was closed.
    Data().haptic = false;
    hud->Pause();
    EXPECT_FALSE(hud->hapticToggle->isOn());
}

TEST_F(PauseMenu, SettingsButtonsShowAndApplyTheStoredState) {
    StartLevel();
    engine::GameObject* go = engine::GameObject::Create("Settings");
    auto* sound = go->AddComponent<SoundBtn>();
    auto* haptic = go->AddComponent<HapticBtn>();
    sound->soundOnOffCanvas = go->AddComponent<engine::CanvasGroup>();
    sound->soundOnOffText = go->AddComponent<engine::Label>();
    // Both components write to the same canvas group and label, so the sound checks have to finish
    // before the haptic button is pressed.
    haptic->hapticOnOffCanvas = sound->soundOnOffCanvas;
    haptic->hapticOnOffText = sound->soundOnOffText;
    ASSERT_TRUE(Data().soundOn);
    sound->SoundOnOFF();
    EXPECT_FALSE(Data().soundOn);
    EXPECT_FLOAT_EQ(sound->soundOnOffCanvas->alpha(), 0.4f);
    EXPECT_EQ(sound->soundOnOffText->text, "Sound Off");
    EXPECT_EQ(engine::AudioListener::volume(), 0) << "every output is silenced";
    sound->SoundOnOFF();
    EXPECT_EQ(sound->soundOnOffText->text, "Sound On");
    EXPECT_EQ(engine::AudioListener::volume(), 1);
    ASSERT_TRUE(Data().haptic);
    haptic->HapticOnOFF();
    EXPECT_FLOAT_EQ(haptic->hapticOnOffCanvas->alpha(), 0.4f);
    EXPECT_EQ(haptic->hapticOnOffText->text, "Haptic Off");
    EXPECT_FALSE(engine::Platform::haptics().active());
}

TEST_F(PauseMenu, TheWalletSpendsOnlyWhatItHas) {
    StartLevel();
    auto* wallet = engine::GameObject::Create("Wallet")->AddComponent<CoinUI>();
    wallet->coinCountText = wallet->gameObject().AddComponent<engine::Label>();
    struct Case {
        int balance, price;
        bool bought;
        int left;
    } cases[] = {{49, 50, false, 49}, {50, 50, true, 0}, {0, 0, true, 0}};
    // The check also takes the payment: 50 coins at a price of 50 leave 0, while 49 are refused
    // and stay 49. A price of 0 succeeds even with an empty wallet.
    for (const Case& c : cases) {
        Data().coinCount = c.balance;
        EXPECT_EQ(wallet->CheckWeHaveEnoughCoin(c.price), c.bought) << c.balance << " " << c.price;
        EXPECT_EQ(Data().coinCount, c.left);
    }
    // The last case left the balance at 0, so adding 12 gives exactly 12.
    wallet->CoinPlus(12);
    EXPECT_EQ(Data().coinCount, 12);
    EXPECT_EQ(wallet->coinCountText->text, "12");
}

} // namespace
} // namespace game::test
