/*
 * Uploads one block of pixels as a new GL texture, which the caller must delete, and leaves it
 * bound to the active unit. Coverage is stored as a single red channel that sampling turns into
 * white with alpha or, for WebGL2, is widened to RGBA before the upload.
 */
#include "engine/present/Texture.h"

#include <vector>

#include "engine/present/Gl.h"

namespace engine {

unsigned MakeTexture(int width, int height, TextureFormat format, const uint8_t* pixels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Rows are packed: at GL's default of 4, a coverage row 5 bytes wide would be read as 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool rgba = format == TextureFormat::Rgba;
#ifdef __EMSCRIPTEN__
    // WebGL2 has no swizzle: coverage goes up as white with the coverage for alpha.
    std::vector<uint8_t> white;
    if (!rgba) {
        white.assign(static_cast<size_t>(width) * height * 4, 255);
        for (size_t i = 0; i < white.size() / 4; ++i) white[i * 4 + 3] = pixels[i];
        pixels = white.data();
    }
    const bool swizzled = false;
#else
    const bool swizzled = !rgba;
#endif
    glTexImage2D(GL_TEXTURE_2D, 0, swizzled ? GL_R8 : GL_RGBA8, width, height, 0, swizzled ? GL_RED : GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels);
    // The mipmap filter set below needs the full chain; without it the texture is incomplete and
    // samples as black.
    if (rgba) glGenerateMipmap(GL_TEXTURE_2D);
#ifndef __EMSCRIPTEN__
    if (swizzled) {
        const GLint coverage[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, coverage);
    }
#endif
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, rgba ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

} // namespace engine
