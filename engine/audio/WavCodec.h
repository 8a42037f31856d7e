#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/PcmBuffer.h"

namespace engine {

// RIFF WAVE files: 8, 16, 24 or 32-bit integer PCM and 32-bit float, mono or stereo, also in the
// extensible header that some tools write.
class WavCodec {
public:
    // Whether the bytes begin as such a file does.
    static bool Recognises(std::string_view bytes);
    // Null with the reason when the bytes are not such a file, or not one a clip can be.
    static std::optional<PcmBuffer> Decode(std::string_view bytes, std::string& error);
    // The 44-byte header of a 16-bit PCM file holding dataBytes of samples.
    static std::string Header16(int sampleRate, int channels, uint32_t dataBytes);
    // Clamped to -1..1 and rounded to 16 bits, little-endian.
    static void AppendPcm16(const float* samples, size_t count, std::string& out);
};

} // namespace engine
