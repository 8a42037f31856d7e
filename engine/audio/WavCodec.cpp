/*
 * Turns RIFF WAVE bytes into float samples, and floats back into 16-bit samples with a matching
 * header. Decode first walks the chunks, noting only the format fields and where the data lies,
 * then checks them in an order where each test makes the next calculation valid, and converts the
 * samples last. The writing half keeps no state: the caller counts the data bytes and passes the
 * total to Header16.
 */
#include "engine/audio/WavCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/SoundFile.h"

namespace engine {

namespace {
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t ReadU16(std::string_view b, size_t at) {
    auto u = [&](size_t i) { return static_cast<uint16_t>(static_cast<unsigned char>(b[at + i])); };
    return static_cast<uint16_t>(u(0) | u(1) << 8);
}

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutU16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

// One sample of `bits` at p, scaled to -1..1.
float SampleAt(const unsigned char* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        uint32_t u = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                     static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
        // Copies the bit pattern, not the value. The file may hold infinities, NaN or values
        // beyond 1, which Clamp brings into range.
        std::memcpy(&f, &u, sizeof f);
        return PcmBuffer::Clamp(f);
    }
    switch (bits) {
    case 8:
        // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives
        // about 0.992.
        return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16:
        return static_cast<float>(static_cast<int16_t>(p[0] | p[1] << 8)) / 32768.0f;
    case 24: {
        // The three bytes go into the top of the word so that their sign bit becomes its sign bit,
        // and the shift back by 8 extends it. FF FF FF becomes 0xFFFFFF00, then -1.
        int32_t v =
            static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                 static_cast<uint32_t>(p[2]) << 24);
        return static_cast<float>(v >> 8) / 8388608.0f;
    }
    default: {
        int32_t v =
            static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                 static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
        return static_cast<float>(static_cast<double>(v) / 2147483648.0);
    }
    }
}
} // namespace

bool WavCodec::Recognises(std::string_view b) {
    return b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WAVE";
}

std::optional<PcmBuffer> WavCodec::Decode(std::string_view b, std::string& error) {
    auto fail = [&](std::string why) {
        error = std::move(why);
        return std::nullopt;
    };
    if (!Recognises(b)) return fail("not a WAV file (no RIFF WAVE header)");
    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    std::string_view data;
    bool haveData = false;
    // Chunks come in any order; a data chunk cut short (a recording that was never closed) keeps
    // the whole frames it has.
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string_view id = b.substr(at, 4);
        // Kept in 64 bits so that adding the pad byte to a size of 0xFFFFFFFF does not wrap to 0.
        uint64_t size = SoundFile::ReadU32(b, at + 4);
        size_t body = at + 8;
        size_t have = static_cast<size_t>(std::min<uint64_t>(size, b.size() - body));
        if (id == "fmt ") {
            if (have < 16) return fail("its format chunk is cut short");
            format = ReadU16(b, body);
            channels = ReadU16(b, body + 2);
            rate = SoundFile::ReadU32(b, body + 4);
            blockAlign = ReadU16(b, body + 12);
            bits = ReadU16(b, body + 14);
            if (format == kFormatExtensible) {
                // The extensible form keeps the real format tag in the first two bytes of its
                // sub-format id, 24 bytes into the chunk, hence the 26.
                if (have < 26) return fail("its extensible format chunk is cut short");
                format = ReadU16(b, body + 24);
            }
            haveFormat = true;
        } else if (id == "data" && !haveData) {
            // The first data chunk counts and later ones are skipped, whereas a later format chunk
            // replaces an earlier one.
            data = b.substr(body, have);
            haveData = true;
        }
        // Chunks are padded to an even length that their size leaves out, so a size of 5 moves on
        // by 6. Limiting the step to the bytes left keeps the position within the input.
        at = body + static_cast<size_t>(std::min<uint64_t>(size + (size & 1), b.size() - body));
    }
    if (!haveFormat) return fail("it has no format chunk");
    if (!haveData) return fail("it has no data chunk");
    const bool isFloat = format == kFormatFloat;
    if (format != kFormatPcm && !isFloat)
        return fail("its samples are in format " + std::to_string(format) +
                    "; a clip is integer PCM or 32-bit float");
    if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return fail("its samples have " + std::to_string(bits) +
                    " bits; a clip has 8, 16, 24 or 32 (float: 32)");
    if (SoundFile::RefuseFormat(channels, rate, error)) return std::nullopt;
    const size_t bytesPerSample = bits / 8u;
    // Channels and bytes per sample are at least 1 by now, so a match also means blockAlign is not
    // zero, which the divisions below need.
    if (blockAlign != bytesPerSample * channels)
        return fail("its block size " + std::to_string(blockAlign) + " does not match " +
                    std::to_string(channels) + " channels of " + std::to_string(bits) + " bits");
    // Counts whole frames only: 10 bytes of 16-bit stereo make 10 / 4 = 2 frames, so 4 samples,
    // and the last 2 bytes are dropped.
    const size_t count = data.size() / blockAlign * channels;
    if (SoundFile::RefuseLength(data.size() / blockAlign, rate, error)) return std::nullopt;
    PcmBuffer pcm;
    pcm.sampleRate = static_cast<int>(rate);
    pcm.channels = channels;
    pcm.samples.resize(count);
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    for (size_t i = 0; i < count; ++i) pcm.samples[i] = SampleAt(p + i * bytesPerSample, bits, isFloat);
    return pcm;
}

std::string WavCodec::Header16(int sampleRate, int channels, uint32_t dataBytes) {
    std::string h = "RIFF";
    // The RIFF size leaves out its own first 8 bytes, so it is 44 - 8 = 36 plus the data. The sum
    // is made in 64 bits and capped to fit the field.
    PutU32(h, std::min<uint64_t>(36ull + dataBytes, UINT32_MAX));
    h += "WAVEfmt ";
    PutU32(h, 16);
    PutU16(h, kFormatPcm);
    PutU16(h, static_cast<uint16_t>(channels));
    PutU32(h, static_cast<uint32_t>(sampleRate));
    PutU32(h, static_cast<uint32_t>(sampleRate * channels * 2));
    PutU16(h, static_cast<uint16_t>(channels * 2));
    PutU16(h, 16);
    h += "data";
    PutU32(h, dataBytes);
    return h;
}

void WavCodec::AppendPcm16(const float* samples, size_t count, std::string& out) {
    out.reserve(out.size() + 2 * count);
    for (size_t i = 0; i < count; ++i) {
        const float s = PcmBuffer::Clamp(samples[i]);
        // Scaling by 32767 keeps +1 within int16_t, which ends there; -1 becomes -32767 and 0.5
        // becomes 16384.
        PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767.0f))));
    }
}

} // namespace engine
