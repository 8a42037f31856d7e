/*
 * Uploads pixels into a new OpenGL texture and sets how it is sampled. The caller owns the
 * returned name and has to delete it. The texture is left bound to GL_TEXTURE_2D.
 */
#include "engine/present/Texture.h"

#include "engine/present/Gl.h"

namespace engine {

unsigned MakeTexture(int width, int height, TextureFormat format, const uint8_t* pixels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Rows are packed without padding. Under OpenGL's default alignment of 4, a coverage row 5
    // bytes wide would be read as 8 and the picture would slant.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool rgba = format == TextureFormat::Rgba;
    glTexImage2D(GL_TEXTURE_2D, 0, rgba ? GL_RGBA8 : GL_R8, width, height, 0, rgba ? GL_RGBA : GL_RED,
                 GL_UNSIGNED_BYTE, pixels);
    if (rgba) {
        glGenerateMipmap(GL_TEXTURE_2D);
    } else {
        // Red, green and blue read as one and alpha reads the stored byte, so a single shader
        // serves both formats.
        const GLint coverage[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, coverage);
    }
    // Coverage has no mipmaps, and a mipmap filter would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, rgba ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

} // namespace engine
