#pragma once

#include <algorithm>
#include <cmath>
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

    // A decoded or mixed sample as a buffer holds it: within -1..1, and silence for NaN.
    static float Clamp(float s) { return std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f; }
};

} // namespace engine
