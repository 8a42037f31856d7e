/*
 * Plays clips on an AudioSource in a simulated world and checks when it falls silent, where its
 * play head stands and which plays were recorded. Tests start a sound, step the world by frames of
 * 1/60 s and compare the real time that passed with clip length and pitch. The AudioWorld of the
 * test world keeps the list of plays, so refused ones can be told from started ones. Time limits
 * allow for one or two frames, because the end of a sound shows on a frame.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioWorld.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {

constexpr double kDt = 1.0 / 60.0;

struct AudioFixture : ::testing::Test {
    // Must stay above source: members are initialised in the order they are declared, and the
    // Speaker is created in this world.
    test::TestWorld tw{kDt};
    AudioSource* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();

    const std::vector<AudioPlay>& plays() { return AudioWorld::For(tw.world()).plays(); }
    double now() { return tw.world().time().realtime; }
    // Real seconds from now until the source falls silent.
    double SecondsUntilSilent(double limit = 30) {
        double start = now();
        while (source->isPlaying() && now() - start < limit) tw.Step();
        return now() - start;
    }
};

struct PlayCase {
    float length;
    float pitch;
    float timeScale;
};
void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << c.length << " s at pitch " << c.pitch << ", time scale " << c.timeScale;
}

class PlaysInRealTime : public AudioFixture, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlaysInRealTime, EndsAfterLengthOverPitch) {
    const PlayCase c = GetParam();
    Time::SetTimeScale(c.timeScale);
    source->SetClip(AudioClip::Create("Clip", c.length));
    source->SetPitch(c.pitch);
    source->Play();
    EXPECT_EQ(source->isPlaying(), c.length > 0);
    // Playing backwards takes as long as forwards, so the sign is dropped: pitch -1.5 ends one
    // second of sound after 0.667 s. A pitch of 0 would divide by zero and is not in the table.
    double expected = c.length / std::fabs(c.pitch);
    double took = SecondsUntilSilent();
    // Silent on the first frame whose real time reaches the end, whatever game time did.
    EXPECT_GE(took, expected - 1e-6);
    EXPECT_LT(took, expected + kDt + 1e-6);
    EXPECT_EQ(source->time(), 0) << "a finished clip rewinds";
}

INSTANTIATE_TEST_SUITE_P(Audio, PlaysInRealTime,
                         ::testing::Values(PlayCase{1.0f, 1, 1}, PlayCase{1.0f, 2, 1},
                                           PlayCase{0.75f, 0.5f, 1}, PlayCase{1.0f, -1.5f, 1},
                                           PlayCase{1.0f, 1, 0}, PlayCase{1.0f, 1, 0.3f},
                                           PlayCase{2.0f, 0.8f, 0.3f}, PlayCase{0.0f, 1, 1}));

TEST_F(AudioFixture, ALoopNeverEndsAndItsTimeWraps) {
    source->SetClip(AudioClip::Create("Music", 0.5f));
    source->SetLoop(true);
    source->Play();
    tw.StepSeconds(5.1);
    EXPECT_TRUE(source->isPlaying());
    // Ten passes of 0.5 s fit into 5.1 s, which leaves 0.1 s in the current one. About 0.4 s of
    // that pass remain when the loop is switched off, hence the check for more than 0.3.
    EXPECT_NEAR(source->time(), 0.1f, 2 * kDt);
    source->SetLoop(false);
    EXPECT_GT(SecondsUntilSilent(), 0.3) << "switching the loop off lets the pass finish";
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, APitchChangeMidwayCountsFromThere) {
    source->SetClip(AudioClip::Create("Long", 2));
    source->Play();
    tw.StepSeconds(1);
    // One second of the clip is left, and at double pitch it takes half a second.
    source->SetPitch(2);
    EXPECT_NEAR(SecondsUntilSilent(), 0.5, kDt + 1e-6);
}

TEST_F(AudioFixture, OneShotsLayerOverTheMainClip) {
    source->SetClip(AudioClip::Create("Theme", 1));
    source->SetVolume(0.5f);
    source->Play();
    tw.StepSeconds(0.25);
    source->PlayOneShot(AudioClip::Create("Blip", 0.25f), 0.5f);
    // At 0.75 s the 0.25 s one-shot is over and the one-second clip is not, so the source is busy
    // because of the main clip alone.
    tw.StepSeconds(0.5);
    EXPECT_TRUE(source->isPlaying()) << "the one-shot ended, the main clip plays on";
    EXPECT_NEAR(source->time(), 0.75f, 2 * kDt);

    source->PlayOneShot(AudioClip::Create("Boom", 2));
    EXPECT_NEAR(SecondsUntilSilent(), 2, kDt + 1e-6)
        << "a one-shot outlasting the clip keeps the source busy";

    ASSERT_EQ(plays().size(), 3u);
    EXPECT_EQ(plays()[0].clip, "Theme");
    EXPECT_FALSE(plays()[0].oneShot);
    EXPECT_EQ(plays()[1].clip, "Blip");
    EXPECT_TRUE(plays()[1].oneShot);
    EXPECT_FLOAT_EQ(plays()[1].volume, 0.25f) << "volume times the one-shot's scale";
    EXPECT_EQ(plays()[1].source, "Speaker");
    EXPECT_NEAR(plays()[1].time - plays()[0].time, 0.25, kDt);
}

TEST_F(AudioFixture, StopEndsEverythingAndPauseHoldsThePlace) {
    source->SetClip(AudioClip::Create("Theme", 1));
    source->Play();
    source->PlayOneShot(AudioClip::Create("Boom", 3));
    tw.StepSeconds(0.5);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Longer than the rest of the one-second clip, so a pause that let time run on would lose the
    // place at 0.5 s.
    tw.StepSeconds(2);
    source->UnPause();
    EXPECT_NEAR(source->time(), 0.5f, kDt);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
}

TEST_F(AudioFixture, ValuesOutsideTheirRangeAreClamped) {
    source->SetVolume(1.7f);
    EXPECT_EQ(source->volume(), 1);
    source->SetVolume(-0.2f);
    EXPECT_EQ(source->volume(), 0);
    source->SetPitch(9);
    EXPECT_EQ(source->pitch(), 3);
    source->SetSpatialBlend(2);
    EXPECT_EQ(source->spatialBlend(), 1);
    AudioListener::SetVolume(4);
    EXPECT_EQ(AudioListener::volume(), 1);
    AudioListener::SetVolume(-1);
    EXPECT_EQ(AudioListener::volume(), 0);
}

TEST_F(AudioFixture, AMissingClipPlaysNothingWithOneWarning) {
    source->Play();
    source->Play();
    // The third call without a clip, through the other method, must share the single warning.
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(plays().empty());
    EXPECT_EQ(tw.log().Count(LogLevel::Warning), 1) << tw.log().Text();
    EXPECT_TRUE(tw.log().Contains("'Speaker'"));
}

TEST_F(AudioFixture, ADisabledSourceStopsAndPlaysAgainOnEnable) {
    source->SetClip(AudioClip::Create("Hum", 1));
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_FALSE(source->isPlaying()) << "a disabled source does not play";
    source->SetEnabled(true);
    EXPECT_TRUE(source->isPlaying()) << "playOnAwake plays it on enable";
    // The first play and the one on enable; the call on the disabled source leaves no record.
    EXPECT_EQ(plays().size(), 2u);
}

TEST_F(AudioFixture, APausedListenerHoldsEverySource) {
    source->SetClip(AudioClip::Create("Theme", 1));
    source->Play();
    tw.StepSeconds(0.5);
    AudioListener::SetPause(true);
    tw.StepSeconds(3);
    // Unlike Pause on the source itself, a paused listener leaves isPlaying true. The three
    // seconds do not count, so half of the clip is still to come.
    EXPECT_TRUE(source->isPlaying());
    AudioListener::SetPause(false);
    EXPECT_NEAR(SecondsUntilSilent(), 0.5, kDt + 1e-6);
}

TEST_F(AudioFixture, AClipAtAPointGoesAwayWhenItEnds) {
    Time::SetTimeScale(0);
    AudioSource::PlayClipAtPoint(AudioClip::Create("Splash", 0.5f), {1, 2, 3}, 0.8f);
    tw.Step();
    GameObject* go = tw.Find("One shot audio");
    ASSERT_NE(go, nullptr);
    // Ref notices when its object is destroyed, which a plain pointer would not show.
    Ref<GameObject> ref(go);
    EXPECT_EQ(go->transform().position(), Vector3(1, 2, 3));
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_FLOAT_EQ(plays()[0].volume, 0.8f);
    // With the first frame this makes about 0.47 s, just short of the clip's end at 0.5; the next
    // 0.1 s goes past it.
    tw.StepSeconds(0.45);
    EXPECT_TRUE(ref);
    tw.StepSeconds(0.1);
    EXPECT_FALSE(ref) << "removed in real time, even with the game stopped";

    AudioSource::PlayClipAtPoint(nullptr, {}, 1);
    AudioSource::PlayClipAtPoint(nullptr, {}, 1);
    EXPECT_EQ(tw.log().Count("without a clip"), 1);
    EXPECT_EQ(tw.Find("One shot audio"), nullptr);
}

TEST_F(AudioFixture, ClipsAndSourcesComeFromContent) {
    tw.WriteContent("Assets/Audio/Coin.json",
                    R"({"type": "AudioClip", "fields": {"length": 0.4, "file": "Audio/coin.ogg"}})");
    // No scene refers to this file, so the check for zero errors in the log is about Coin alone.
    // It is loaded by hand below, where the negative length must give null and an error that names
    // the field.
    tw.WriteContent("Assets/Audio/Bad.json", R"({"type": "AudioClip", "fields": {"length": -1}})");
    ASSERT_TRUE(tw.LoadJson(R"({"objects": [{"name": "Pickup", "components": [{"type": "AudioSource",
        "fields": {"clip": {"asset": "Audio/Coin"}, "volume": 3, "pitch": 2, "loop": false}}]}]})"))
        << tw.log().Text();
    auto* s = tw.Find("Pickup")->GetComponent<AudioSource>();
    ASSERT_TRUE(s->clip());
    EXPECT_EQ(s->clip()->name, "Coin") << "a clip is named after its file";
    // The scene asks for 3: values from content are clamped just like those passed to SetVolume.
    EXPECT_EQ(s->volume(), 1);
    EXPECT_TRUE(s->isPlaying()) << "playOnAwake";
    EXPECT_EQ(tw.log().Count(LogLevel::Error), 0) << tw.log().Text();

    std::vector<ContentError> errors;
    EXPECT_EQ(tw.content().LoadAsset("Audio/Bad", errors), nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].ToString().find("length"), std::string::npos) << errors[0].ToString();
}

} // namespace
