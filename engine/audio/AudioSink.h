#pragma once

#include <cstddef>

namespace engine {

// Where the mixer's sound goes: a file, the speakers. Blocks come in order, interleaved stereo at
// AudioMixer::kSampleRate, samples from -1 to 1 (a loud mix may pass them; a sink clamps).
class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void Write(const float* samples, size_t frames) = 0;
};

} // namespace engine
