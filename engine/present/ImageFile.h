#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A picture file of the content (a sprite's PNG), decoded to RGBA. Its header is read first: a
// picture larger than a phone game ships is refused before a pixel is decoded.
class ImageFile {
public:
    // Most phones draw no texture wider or taller than this, and one this size already takes
    // 64 MiB decoded.
    static constexpr int kMaxSide = 4096;

    struct FreePixels {
        void operator()(uint8_t* pixels) const;
    };
    struct Pixels {
        int width = 0, height = 0;
        std::unique_ptr<uint8_t[], FreePixels> rgba; // rows from the top, four bytes a pixel
    };

    // Null with what is wrong, said for a person (it does not name the file), when the bytes are
    // no picture, a picture past kMaxSide, or one whose data is cut short or damaged.
    static std::optional<Pixels> Decode(std::string_view bytes, std::string& problem);
};

} // namespace engine
