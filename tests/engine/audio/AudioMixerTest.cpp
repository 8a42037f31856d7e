/*
 * Runs audio sources in a stepped world and checks the exact samples the mixer writes. Capture is
 * the sink: it strings the written blocks together, so an index into it is an output frame counted
 * from the start of the world. MixerFixture adds the sink before the first step and starts sounds
 * from inside an Update, and Frame gives back the output index at which that Update takes effect.
 * Clips are mostly constant values, which makes the expected sum of several sounds plain
 * arithmetic.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioWorld.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {

// At this step one world frame is a whole number of output frames, so the expected positions need
// no rounding.
constexpr double kMixDt = 1.0 / 60.0;
constexpr int kPerFrame = AudioMixer::kSampleRate / 60; // 735

struct Capture : AudioSink {
    std::vector<float> samples; // interleaved stereo
    std::vector<size_t> blocks;
    // One frame is a left and a right sample, so the block holds 2 * frames floats.
    void Write(const float* s, size_t frames) override {
        samples.insert(samples.end(), s, s + 2 * frames);
        blocks.push_back(frames);
    }
    size_t frames() const { return samples.size() / 2; }
    float left(size_t frame) const { return samples[2 * frame]; }
    float right(size_t frame) const { return samples[2 * frame + 1]; }
    // The first frame from `from` on that is not silent, or frames().
    size_t FirstSound(size_t from = 0) const {
        for (size_t f = from; f < frames(); ++f)
            if (left(f) != 0 || right(f) != 0) return f;
        return frames();
    }
};

// A clip of one value throughout, at the mixer's own rate unless told otherwise.
std::shared_ptr<AudioClip> Flat(float value, double seconds, int rate = AudioMixer::kSampleRate,
                                int channels = 1) {
    // The frame count is rounded before it is multiplied by the channels, so the clip holds whole
    // frames. 0.01 s at 22050 Hz is 220.5 and becomes 221.
    PcmBuffer pcm;
    pcm.sampleRate = rate;
    pcm.channels = channels;
    pcm.samples.assign(static_cast<size_t>(std::lround(seconds * rate)) * static_cast<size_t>(channels),
                       value);
    return AudioClip::Create("Flat", std::move(pcm));
}

// Runs an action inside the Update of the next frame, as game code plays its sounds.
struct InUpdate : Component {
    std::function<void()> action;
    void Update() override {
        // The exchange empties the member before the call, so an action runs once and later frames
        // do nothing.
        if (action) std::exchange(action, nullptr)();
    }
};

struct MixerFixture : ::testing::Test {
    test::TestWorld tw{kMixDt};
    std::shared_ptr<Capture> out = std::make_shared<Capture>();
    AudioSource* source = nullptr;
    InUpdate* game = nullptr;
    MixerFixture() {
        // Added before any step, so sample 0 of the capture is the very first output.
        AudioWorld::For(tw.world()).AddSink(out);
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        game = source->gameObject().AddComponent<InUpdate>();
    }
    // Steps one frame that runs the action; gives the output frame of that frame's real time.
    size_t Frame(std::function<void()> action) {
        game->action = std::move(action);
        tw.Step();
        // Step k writes output from its own real time on, so what the action changed is heard from
        // exactly this index. Rounding is needed because real time is a sum of inexact sixtieths.
        return static_cast<size_t>(std::llround(tw.world().time().realtime * AudioMixer::kSampleRate));
    }
};

TEST_F(MixerFixture, EachFrameWritesItsShareAndASoundStartsAtItsFrame) {
    tw.Step(3);
    source->SetClip(Flat(0.5f, 0.1));
    source->SetVolume(0.5f);
    const size_t start = Frame([&] { source->Play(); });
    EXPECT_EQ(start, 4u * kPerFrame) << "frame 4 starts at its own real time";
    tw.Step(9);
    // Up to one frame past the last: frame k writes until its real time plus one frame.
    EXPECT_EQ(out->frames(), 14u * kPerFrame);
    // The first step has no earlier output to build on, so it writes from 0 up to its own real
    // time plus one frame, which is two shares.
    EXPECT_EQ(out->blocks.front(), 2u * kPerFrame);
    EXPECT_EQ(out->FirstSound(), start) << "silent before the play";
    EXPECT_FLOAT_EQ(out->left(start), 0.25f);
    EXPECT_FLOAT_EQ(out->right(start), 0.25f);
    // The clip is 0.1 s at the mixer's rate, 4410 frames, so its last sample sits at end - 1.
    const size_t end = start + AudioMixer::kSampleRate / 10;
    EXPECT_FLOAT_EQ(out->left(end - 1), 0.25f);
    EXPECT_EQ(out->FirstSound(end), out->frames()) << "silent once the clip ended";
}

TEST_F(MixerFixture, VolumePanMuteAndTheListenerShapeTheSound) {
    // The clip is 0.5 throughout, and volume and listener volume multiply it. Pan leaves the near
    // side alone and lowers the far one: at -0.5 the left stays 0.5 and the right becomes 0.5 * (1
    // - 0.5) = 0.25.
    struct Case {
        const char* what;
        float volume, pan, listener;
        bool mute, paused;
        float left, right;
    } cases[] = {
        {"plain", 1, 0, 1, false, false, 0.5f, 0.5f},
        {"half volume", 0.5f, 0, 1, false, false, 0.25f, 0.25f},
        {"panned left", 1, -0.5f, 1, false, false, 0.5f, 0.25f},
        {"panned right", 1, 1, 1, false, false, 0, 0.5f},
        {"listener at a quarter", 1, 0, 0.25f, false, false, 0.125f, 0.125f},
        {"muted", 1, 0, 1, true, false, 0, 0},
        {"listener paused", 1, 0, 1, false, true, 0, 0},
    };
    source->SetClip(Flat(0.5f, 10));
    source->SetLoop(true);
    for (const Case& c : cases) {
        // Source and listener outlive the case, so all five settings are written again and none
        // leaks in from the row before.
        source->SetVolume(c.volume);
        source->SetPanStereo(c.pan);
        source->mute = c.mute;
        AudioListener::SetVolume(c.listener);
        AudioListener::SetPause(c.paused);
        source->Play();
        tw.Step();
        // Earlier frames still carry the settings of previous cases, so the newest one is read.
        const size_t last = out->frames() - 1;
        EXPECT_FLOAT_EQ(out->left(last), c.left) << c.what;
        EXPECT_FLOAT_EQ(out->right(last), c.right) << c.what;
    }
}

TEST_F(MixerFixture, PitchResamplesAndShortensAndANegativeOnePlaysBackwards) {
    // A ramp at half the mixer's rate: each clip sample lasts two output frames at pitch 1.
    PcmBuffer ramp;
    ramp.sampleRate = AudioMixer::kSampleRate / 2;
    ramp.channels = 1;
    for (int i = 0; i < 100; ++i) ramp.samples.push_back(static_cast<float>(i) / 100);
    auto clip = AudioClip::Create("Ramp", ramp);
    // At pitch 1 the read position moves half a clip sample per output frame. Frame 1 is at 0.5,
    // between 0 and 0.01, giving 0.005; frame 199 is at 99.5, between 0.99 and silence, giving
    // 0.495. Pitch -1 starts on the last sample, 0.99, so frame 1 is 0.985 and frame 2 is 0.98.
    struct Case {
        float pitch;
        size_t frames;             // output frames the clip lasts
        float second, third, last; // output frames 1, 2 and frames-1
    } cases[] = {
        {1, 200, 0.005f, 0.01f, 0.495f}, // interpolated half-way, the last toward silence
        {2, 100, 0.01f, 0.02f, 0.99f},
        {-1, 200, 0.985f, 0.98f, 0},
    };
    for (const auto& c : cases) {
        source->Stop();
        source->SetClip(clip);
        source->SetPitch(c.pitch);
        const size_t start = Frame([&] { source->Play(); });
        tw.Step();
        EXPECT_NEAR(out->left(start + 1), c.second, 1e-6) << c.pitch;
        EXPECT_NEAR(out->left(start + 2), c.third, 1e-6) << c.pitch;
        EXPECT_NEAR(out->left(start + c.frames - 1), c.last, 1e-6) << c.pitch;
        EXPECT_EQ(out->left(start + c.frames), 0) << c.pitch;
    }
}

TEST_F(MixerFixture, OneShotsAddOverALoopThatWrapsWithoutAGap) {
    // A pass of 441 frames is shorter than the 735 of one step, so the frame-by-frame check below
    // crosses the loop's seam.
    source->SetClip(Flat(0.25f, 0.01));
    source->SetLoop(true);
    const size_t start = Frame([&] { source->Play(); });
    // The one-shot differs in rate and channel count from the loop, and adds 0.5 * 0.5 = 0.25 on
    // both sides.
    const size_t shot = Frame([&] { source->PlayOneShot(Flat(0.5f, 0.01, 22050, 2), 0.5f); });
    tw.Step();
    for (size_t f = start; f < shot; ++f) ASSERT_FLOAT_EQ(out->left(f), 0.25f) << f;
    EXPECT_FLOAT_EQ(out->left(shot), 0.5f);
    EXPECT_FLOAT_EQ(out->right(shot + 100), 0.5f);
    // The 221 clip frames at half the mixer's rate last 442 output frames, one more than 0.01 s,
    // hence the + 1.
    EXPECT_FLOAT_EQ(out->left(shot + AudioMixer::kSampleRate / 100 + 1), 0.25f) << "the one-shot is over";
}

TEST_F(MixerFixture, StoppedAndDestroyedSourcesFallSilentAtTheirFrame) {
    source->SetClip(Flat(0.5f, 5));
    source->Play();
    auto* other = GameObject::Create("Other")->AddComponent<AudioSource>();
    other->SetClip(Flat(0.25f, 5));
    other->Play();
    tw.Step();
    EXPECT_FLOAT_EQ(out->left(out->frames() - 1), 0.75f);
    // From here the other source is heard alone: 0.75 - 0.5 = 0.25.
    size_t from = Frame([&] { source->Stop(); });
    EXPECT_FLOAT_EQ(out->left(from), 0.25f);
    from = Frame([&] { Destroy(&other->gameObject()); });
    EXPECT_EQ(out->FirstSound(from), out->frames());
}

TEST(AudioMixer, TheSameFramesGiveTheSameSamples) {
    // Builds a whole world per call, so the two runs share no state. The odd pitch, the loop and
    // the overlapping one-shots keep the read positions fractional.
    auto run = [] {
        test::TestWorld tw{1.0 / 30};
        auto out = std::make_shared<Capture>();
        AudioWorld::For(tw.world()).AddSink(out);
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        PcmBuffer noise;
        noise.sampleRate = 22050;
        noise.channels = 1;
        for (int i = 0; i < 5000; ++i) noise.samples.push_back(std::sin(i * 0.37f) * 0.3f);
        s->SetClip(AudioClip::Create("Noise", noise));
        s->SetPitch(1.37f);
        s->SetLoop(true);
        s->Play();
        for (int i = 0; i < 40; ++i) {
            if (i % 7 == 0) s->PlayOneShot(s->clip(), 0.7f);
            tw.Step();
        }
        return out->samples;
    };
    std::vector<float> first = run();
    // 40 steps write 41 shares, as output runs one frame ahead: 41 * 1470 frames, times two
    // channels.
    EXPECT_EQ(first.size(), 41u * AudioMixer::kSampleRate / 30 * 2);
    // Compared without a tolerance, so a difference in the last bit fails.
    EXPECT_EQ(run(), first);
}

} // namespace
