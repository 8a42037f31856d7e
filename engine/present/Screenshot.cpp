/*
 * Copies the back buffer into memory with the top row first, and writes such a picture out as a
 * PNG.
 */
#include "engine/present/Screenshot.h"

#include <cerrno>
#include <cstring>
#include <stb_image_write.h>

#include "engine/present/Gl.h"

namespace engine {

Screenshot Screenshot::Read(int width, int height) {
    Screenshot s;
    s.width = width;
    s.height = height;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
    // Rows come without padding, as the row arithmetic below expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    s.rgba.resize(bottomUp.size());
    // OpenGL returns the bottom row first: at height 3, row 0 comes from row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&s.rgba[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    // A picture is opaque, whatever the blending left in alpha.
    for (size_t i = 3; i < s.rgba.size(); i += 4) s.rgba[i] = 255;
    return s;
}

std::string Screenshot::WritePng(const std::filesystem::path& path) const {
    if (width <= 0 || height <= 0) return path.string() + ": nothing to write";
    std::error_code ec;
    // With ec this does not throw; a folder that could not be made shows up as a failed write.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // Cleared so that an older error is not blamed for this failure.
    errno = 0;
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4))
        return path.string() + ": cannot write the picture" +
               (errno ? std::string(": ") + std::strerror(errno) : "");
    return {};
}

} // namespace engine
