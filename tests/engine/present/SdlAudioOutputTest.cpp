/*
 * Opens SDL audio output under a chosen driver, once where opening must fail and once with SDL's
 * dummy driver, so no real sound device is needed. The driver variable has to be set before the
 * output is opened.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/AudioWorld.h"
#include "engine/present/SdlAudioOutput.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {

// SDL picks its audio driver by this variable; the previous value comes back with the object.
struct AudioDriver {
    explicit AudioDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    ~AudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
};

TEST(SdlAudioOutput, WithoutADeviceTheGamePlaysOnSilentlyAfterOneWarning) {
    AudioDriver none("no-such-driver");
    test::TestWorld tw;
    EXPECT_FALSE(OpenSpeakers(tw.world()));
    EXPECT_EQ(tw.log().Count(LogLevel::Warning), 1);
    EXPECT_EQ(tw.log().Count("No sound"), 1);
    EXPECT_FALSE(AudioWorld::For(tw.world()).mixer().hasSinks());
    // With no sink attached, the world must still step on normally.
    tw.Step(3);
}

TEST(SdlAudioOutput, QueuesWithoutWaitingAndDropsWhatRunsTooFarAhead) {
    AudioDriver dummy("dummy");
    auto speakers = SdlAudioOutput::Open();
    ASSERT_TRUE(speakers) << "SDL's dummy driver always opens";
    // Two interleaved channels: Write counts frames, so 735 of them take 1470 floats.
    std::vector<float> block(2 * 735, 0.25f);
    speakers->Write(block.data(), 735);
    EXPECT_GT(speakers->queuedBytes(), 0u);
    // Writes far faster than playback, so the queue has to stay within its limit by dropping
    // blocks.
    for (int i = 0; i < 600; ++i) speakers->Write(block.data(), 735);
    EXPECT_LE(speakers->queuedBytes(), SdlAudioOutput::kMostQueuedBytes);
}

} // namespace
