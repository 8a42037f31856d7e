#pragma once

#include <cstdint>

namespace engine {

// What a texture's bytes are. The UI samples every texture as RGBA: coverage (one byte a pixel,
// a font atlas or the white pixel) reads as white with that alpha, a picture as it is.
enum class TextureFormat { Coverage, Rgba };

// A 2D texture, linearly filtered (a picture also through mipmaps, as it is drawn smaller than
// it is), clamped at its edges; rows from the first in memory. Needs a current OpenGL context.
unsigned MakeTexture(int width, int height, TextureFormat format, const uint8_t* pixels);

} // namespace engine
