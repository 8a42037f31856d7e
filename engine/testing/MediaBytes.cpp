#include "engine/testing/MediaBytes.h"

namespace engine::test {

std::string PngHeader(uint32_t width, uint32_t height) {
    auto big = [](std::string& out, uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
    };
    std::string png("\x89PNG\r\n\x1a\n", 8);
    big(png, 13);
    png += "IHDR";
    big(png, width);
    big(png, height);
    // 8 bits a channel, RGBA, the standard compression and filters, not interlaced.
    png += std::string("\x08\x06\x00\x00\x00", 5);
    big(png, 0); // the checksum, which the reader does not check
    return png;
}

} // namespace engine::test
