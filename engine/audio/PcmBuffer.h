#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// Decoded sound: interleaved samples from -1 to 1, one per channel per frame.
struct PcmBuffer {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0; }
};

} // namespace engine
