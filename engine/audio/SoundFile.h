#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/PcmBuffer.h"

namespace engine {

// A clip's sound file, told apart by its first bytes rather than its name: a RIFF WAVE file or an
// Ogg Vorbis stream. Both ways in hold a clip to the same shape, which the mixer can play.
class SoundFile {
public:
    // Null with the reason when the bytes are neither kind of file, or one the game cannot play.
    static std::optional<PcmBuffer> Decode(std::string_view bytes, std::string& error);

    // The reason a clip of this many channels at this rate cannot play, or false.
    static bool RefuseFormat(int64_t channels, int64_t sampleRate, std::string& error);
    // The reason a clip of this many frames at this (allowed) rate is too long, or false; judged
    // before a sample is decoded.
    static bool RefuseLength(uint64_t frames, int64_t sampleRate, std::string& error);

    // A little-endian unsigned number at a byte offset the caller has checked is inside.
    static uint32_t ReadU32(std::string_view bytes, size_t at);

    static constexpr int kMaxChannels = 2;
    static constexpr int kMaxSampleRate = 384000;
    // Ten minutes is longer than any music track or voice line a phone game ships.
    static constexpr double kMaxSeconds = 600;
};

} // namespace engine
