#include "engine/present/ImageFile.h"

#include <stb_image.h>

#include <climits>

namespace engine {

void ImageFile::FreePixels::operator()(uint8_t* pixels) const {
    stbi_image_free(pixels);
}

std::optional<ImageFile::Pixels> ImageFile::Decode(std::string_view bytes, std::string& problem) {
    // stb's reasons are a word or two of its own ("outofdata", "IDA"), or left over from another
    // format it tried; what went wrong is said here instead.
    if (bytes.size() > INT_MAX) {
        problem = "is too large a file to be a picture";
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, size, &width, &height, &channels)) {
        problem = "is not a picture: it does not start with the header of a PNG (or another kind of picture "
                  "that can be read)";
        return std::nullopt;
    }
    if (width > kMaxSide || height > kMaxSide) {
        problem = "is " + std::to_string(width) + " × " + std::to_string(height) +
                  " pixels; a picture is at most " + std::to_string(kMaxSide) + " pixels a side";
        return std::nullopt;
    }
    Pixels out;
    out.rgba.reset(stbi_load_from_memory(data, size, &out.width, &out.height, &channels, 4));
    if (!out.rgba) {
        problem = "cannot be read: the image data is cut short or damaged";
        return std::nullopt;
    }
    return out;
}

} // namespace engine
