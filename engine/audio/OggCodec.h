#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/PcmBuffer.h"

namespace engine {

// Ogg Vorbis streams, mono or stereo, as `sox` and `oggenc` write them: one logical stream whose
// pages are whole, their checksums right and the last one marked as the end. Its length is the
// last page's granule position, so a loop decodes to exactly the samples it was made of.
class OggCodec {
public:
    // Whether the bytes begin with an Ogg page.
    static bool Recognises(std::string_view bytes);
    // Null with the reason when the bytes are not such a stream, or not one a clip can be.
    static std::optional<PcmBuffer> Decode(std::string_view bytes, std::string& error);
    // The checksum a whole page carries in its bytes 22 to 25 (which count as zeros here).
    static uint32_t PageChecksum(std::string_view page);
};

} // namespace engine
