/*
 * Tells a sound's kind by its leading bytes and passes it to the matching codec. It also holds the
 * limits on shape and length, and a byte reader, that the WAV codec uses while decoding.
 */
#include "engine/audio/SoundFile.h"

#include "engine/audio/OggCodec.h"
#include "engine/audio/WavCodec.h"
#include "engine/core/NumberText.h"

namespace engine {

std::optional<PcmBuffer> SoundFile::Decode(std::string_view bytes, std::string& error) {
    if (OggCodec::Recognises(bytes)) return OggCodec::Decode(bytes, error);
    if (WavCodec::Recognises(bytes)) return WavCodec::Decode(bytes, error);
    error = "neither a WAV file (no RIFF WAVE header) nor an Ogg Vorbis one (no OggS page)";
    return std::nullopt;
}

bool SoundFile::RefuseFormat(int64_t channels, int64_t sampleRate, std::string& error) {
    // Both numbers arrive in 64 bits, so a rate read from a header as unsigned 32-bit is compared
    // before it is narrowed to int.
    if (channels < 1 || channels > kMaxChannels) {
        error = "it has " + std::to_string(channels) + " channels; a clip is mono or stereo";
        return true;
    }
    if (sampleRate < 1 || sampleRate > kMaxSampleRate) {
        error = "its sample rate is " + std::to_string(sampleRate) + " Hz; a clip has 1 to " +
                std::to_string(kMaxSampleRate);
        return true;
    }
    return false;
}

bool SoundFile::RefuseLength(uint64_t frames, int64_t sampleRate, std::string& error) {
    // RefuseFormat has to pass first, as it rules out a rate of 0. At 44100 Hz, 26460000 frames
    // are exactly 600 s and pass.
    const double seconds = static_cast<double>(frames) / static_cast<double>(sampleRate);
    if (seconds <= kMaxSeconds) return false;
    error = "it lasts " + NumberText(seconds / 60, 3) + " minutes (" + NumberText(seconds) +
            " s); a clip lasts at most " + NumberText(kMaxSeconds / 60) + " minutes";
    return true;
}

uint32_t SoundFile::ReadU32(std::string_view b, size_t at) {
    // Goes through unsigned char because a signed char would spread its sign bit over the higher
    // bytes.
    auto u = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])); };
    return u(0) | u(1) << 8 | u(2) << 16 | u(3) << 24;
}

} // namespace engine
