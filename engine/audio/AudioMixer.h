#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/AudioSink.h"
#include "engine/audio/PcmBuffer.h"

namespace engine {

// One clip sounding on a source, as the mixer reads it.
struct MixVoice {
    const PcmBuffer* pcm = nullptr;
    double position = 0;  // seconds into the clip at the block's first sample; below 0: not begun yet
    double speed = 1;     // clip seconds per real second (the source's |pitch|)
    bool reverse = false; // a negative pitch plays the clip from its end
    bool loop = false;
    float left = 1, right = 1; // gains of the two channels
};

// Mixes the sounding voices into stereo blocks for its sinks, frame by frame. A frame writes its
// share of samples: from where the last frame stopped to one frame's real time past this frame's,
// rendered from the voices as the frame leaves them. The same frames and times give the same
// samples, so a run with a fixed frame time sounds the same every time.
class AudioMixer {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    void AddSink(std::shared_ptr<AudioSink> sink);
    bool hasSinks() const { return !sinks_.empty(); }
    int64_t framesWritten() const { return written_; }

    // voices: positions at `realtime` (seconds since start-up). paused: the listener's pause,
    // which silences every voice.
    void MixFrame(double realtime, std::span<const MixVoice> voices, bool paused);

    // Adds the voices over `frames` stereo frames of out, each from its position onwards.
    static void Render(std::span<const MixVoice> voices, float* out, size_t frames);

private:
    std::vector<std::shared_ptr<AudioSink>> sinks_;
    std::vector<MixVoice> shifted_;
    std::vector<float> block_;
    int64_t written_ = 0;
    double lastRealtime_ = 0;
};

} // namespace engine
