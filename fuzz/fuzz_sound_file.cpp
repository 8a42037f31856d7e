// Arbitrary bytes as a clip's sound file. Each input runs twice: as it is, and, when it is made of
// Ogg pages, with every page's checksum made right again, so that damage also reaches the Vorbis
// decoder rather than stopping at the first checksum. What decodes must be a clip the mixer can
// play: mono or stereo, a rate it takes, at most ten minutes, every sample within -1..1.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/audio/OggCodec.h"
#include "engine/audio/SoundFile.h"

using namespace engine;

namespace {

void Check(const std::string& bytes) {
    std::string error;
    auto pcm = SoundFile::Decode(bytes, error);
    if (!pcm) {
        if (error.empty()) std::abort();
        return;
    }
    if (pcm->channels < 1 || pcm->channels > SoundFile::kMaxChannels) std::abort();
    if (pcm->sampleRate < 1 || pcm->sampleRate > SoundFile::kMaxSampleRate) std::abort();
    if (pcm->samples.size() % static_cast<size_t>(pcm->channels) != 0) std::abort();
    if (pcm->seconds() > SoundFile::kMaxSeconds) std::abort();
    for (float s : pcm->samples)
        if (!(s >= -1 && s <= 1)) std::abort();
}

// The bytes with the checksum of each whole page found where a page should begin recomputed.
std::string Mended(std::string bytes) {
    for (size_t at = 0; at + 27 <= bytes.size() && bytes.compare(at, 4, "OggS") == 0;) {
        const size_t segments = static_cast<unsigned char>(bytes[at + 26]);
        size_t size = 27 + segments;
        if (at + size > bytes.size()) break;
        for (size_t i = 0; i < segments; ++i) size += static_cast<unsigned char>(bytes[at + 27 + i]);
        if (at + size > bytes.size()) break;
        const uint32_t crc = OggCodec::PageChecksum(std::string_view(bytes).substr(at, size));
        for (int i = 0; i < 4; ++i) bytes[at + 22 + i] = static_cast<char>(crc >> (8 * i) & 0xFF);
        at += size;
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes);
    if (OggCodec::Recognises(bytes)) Check(Mended(bytes));
    return 0;
}
