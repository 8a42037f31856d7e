#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioSink.h"

namespace engine {

class World;

// The speakers, through SDL's audio: the mixer's blocks are queued on the default device without
// waiting. A game that runs ahead of the speakers (a headless run with a fixed frame time) drops
// blocks past a quarter of a second of queued sound rather than piling them up.
class SdlAudioOutput : public AudioSink {
public:
    // Null, after one warning line, when there is no audio device.
    static std::shared_ptr<SdlAudioOutput> Open();
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void Write(const float* samples, size_t frames) override;
    uint32_t queuedBytes() const;

    static constexpr uint32_t kMostQueuedBytes = 44100 / 4 * 2 * 2;

private:
    explicit SdlAudioOutput(uint32_t device) : device_(device) {}

    uint32_t device_;
    std::string buffer_;
};

// Makes the world's sound heard on the speakers from the next frame on; false (with one warning)
// when there are none, and the game plays on silently.
bool OpenSpeakers(World& world);

} // namespace engine
