/*
 * Checks the level's music player: which entry it starts, how loud and at what pitch it plays, and
 * how an ending music fades. The tests start an entry through PlayMusic, change the settings or
 * the game's state, step time and read the audio source. The flag musicEnd decides between playing
 * on and fading out, so the helper clears it before it starts an entry.
 */
#include "tests/game/GameFixture.h"

#include "engine/core/Time.h"
#include "game/audio/GiveMeTheMusic.h"

namespace game::test {
namespace {

using Texts = std::vector<std::string>;

// The level scene's music player; entry n plays "Music<n>" (30 s) at volume factor 0.5.
struct MusicPlayer : GameFixture {
    GiveMeTheMusic* music = nullptr;

    // The sounds and the log are cleared last, so that what the level start left behind does not
    // count. A fatal failure here keeps the test body from running.
    void SetUp() override {
        StartLevel();
        music = engine::FindObjectOfType<GiveMeTheMusic>();
        ASSERT_TRUE(music);
        ASSERT_TRUE(music->audioSource);
        Data().musicVolume = 0.8f;
        ClearSounds();
        tw.log().Clear();
    }
    engine::AudioSource& Source() { return *music->audioSource; }
    // As the game manager starts it.
    void Start(int entry) {
        music->musicEnd = false;
        music->PlayMusic(entry);
    }
};

TEST_F(MusicPlayer, TheLevelStartLeavesTheMusicEndingUntilItIsStarted) {
    EXPECT_TRUE(music->musicEnd);
    EXPECT_FALSE(Source().isPlaying());
    EXPECT_TRUE(Source().loop());
    Start(2);
    EXPECT_EQ(MusicClips(), Texts{"Music2"});
    EXPECT_TRUE(Source().isPlaying());
    EXPECT_FLOAT_EQ(music->currentVolume, 0.4f) << "the entry's 0.5 times the setting's 0.8";
    EXPECT_FLOAT_EQ(Source().volume(), 0.4f);
    EXPECT_FALSE(music->musicEnd);
}

TEST_F(MusicPlayer, ThePlayingEntryRunsOnAndAnotherStartsFromTheBeginning) {
    Start(1);
    tw.StepSeconds(2);
    // Asking for the entry that already plays changes nothing: still one clip in the list, and the
    // position stays near 2 s.
    Start(1);
    EXPECT_EQ(MusicClips(), Texts{"Music1"});
    EXPECT_GT(Source().time(), 1.9f) << "not restarted";

    Start(3);
    EXPECT_EQ(MusicClips(), (Texts{"Music1", "Music3"}));
    EXPECT_LT(Source().time(), 0.01f);
    EXPECT_EQ(music->stageMusicIndGlobal, 3);

    music->EndMusic();
    tw.StepSeconds(1);
    // PlayMusic is called directly, since the helper would clear musicEnd first and hide that an
    // ending entry counts as not playing.
    music->PlayMusic(3);
    EXPECT_EQ(MusicClips(), (Texts{"Music1", "Music3", "Music3"})) << "an ending music starts again";
    EXPECT_FALSE(music->musicEnd);
}

TEST_F(MusicPlayer, MusicOffPlaysSilentlyAndOnRestoresTheVolumeAtOnce) {
    Data().music = false;
    Start(0);
    EXPECT_FLOAT_EQ(Source().volume(), 0) << "it starts silent";
    // The source keeps running at volume 0 instead of stopping, so switching the music on again
    // needs only a volume change.
    tw.StepSeconds(1);
    EXPECT_TRUE(Source().isPlaying()) << "the music runs on silently";
    EXPECT_FLOAT_EQ(Source().volume(), 0);

    Data().music = true;
    tw.Step();
    EXPECT_FLOAT_EQ(Source().volume(), 0.4f);
    // The volume is worked out again in the next frame: 0.5 from the entry times 0.5 from the
    // setting gives 0.25.
    Data().musicVolume = 0.5f;
    tw.Step();
    EXPECT_FLOAT_EQ(Source().volume(), 0.25f) << "the slider takes effect at once";
    EXPECT_FLOAT_EQ(music->currentVolume, 0.25f);
}

TEST_F(MusicPlayer, AnEndingMusicFadesInGameTime) {
    Start(0);
    tw.Step();
    music->EndMusic();
    float before = Source().volume();
    tw.Step();
    // A frame lasts 0.02 s and the fade rate is 0.35 per second, so one frame multiplies the
    // volume by 0.993. After 5 s, some 250 frames, about 0.17 of it is left, which is under a
    // quarter but never quite zero.
    EXPECT_NEAR(Source().volume(), before * (1 - 0.02f * 0.35f), 1e-6) << "one frame of the fade";
    tw.StepSeconds(5);
    EXPECT_LT(Source().volume(), before * 0.25f);
    EXPECT_GT(Source().volume(), 0);

    before = Source().volume();
    engine::Time::SetTimeScale(0);
    tw.StepSeconds(1);
    EXPECT_FLOAT_EQ(Source().volume(), before) << "the fade stands still while paused";
    // The time scale is static, so it is set back for the tests that follow.
    engine::Time::SetTimeScale(1);
}

TEST_F(MusicPlayer, SlowMotionHalvesThePitchWhileItLasts) {
    Start(0);
    Root()->slowMotionEffect = true;
    tw.Step();
    EXPECT_FLOAT_EQ(Source().pitch(), 0.5f);
    Root()->slowMotionEffect = false;
    tw.Step();
    EXPECT_FLOAT_EQ(Source().pitch(), 1);
}

TEST_F(MusicPlayer, AnEntryPastTheTableIsReportedAndPlaysNothing) {
    Start(7);
    // The repeated request and the extra frame must not add a second warning.
    Start(7);
    tw.Step();
    EXPECT_TRUE(MusicClips().empty());
    EXPECT_EQ(tw.log().Count(engine::LogLevel::Warning), 1) << tw.log().Text();
    EXPECT_TRUE(tw.log().Contains("no entry 7", engine::LogLevel::Warning));
}

} // namespace
} // namespace game::test
