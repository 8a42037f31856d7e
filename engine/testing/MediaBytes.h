#pragma once

#include <cstdint>
#include <string>

namespace engine::test {

// The start of a PNG file: its signature and a header saying width × height RGBA pixels, and no
// pixel data. What a picture's size is judged by before it is decoded.
std::string PngHeader(uint32_t width, uint32_t height);

} // namespace engine::test
