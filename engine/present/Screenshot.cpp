/*
 * Copies the window's back buffer into memory and saves such a copy as a PNG. Read takes the
 * pixels while the frame is still unswapped and turns them upright and opaque. WritePng later
 * needs only those bytes, no GL context, and streams the encoder's output to the file through
 * WriteBytes. The first write error is kept in a PngOut and becomes the returned message.
 */
#include "engine/present/Screenshot.h"

#include <cerrno>
#include <cstring>
#include <stb_image_write.h>

#include "engine/platform/OutputFile.h"
#include "engine/present/Gl.h"

namespace engine {

Screenshot Screenshot::Read(int width, int height) {
    Screenshot s;
    s.width = width;
    s.height = height;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    s.rgba.resize(bottomUp.size());
    // GL's first row is the bottom one: with height 3, row 0 here comes from row 2 there.
    for (int y = 0; y < height; ++y)
        std::memcpy(&s.rgba[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    // A picture is opaque, whatever the blending left in alpha.
    for (size_t i = 3; i < s.rgba.size(); i += 4) s.rgba[i] = 255;
    return s;
}

namespace {
// Where stb hands the encoded bytes: straight on to the file, remembering the first write that
// failed (a full disk), since stb itself never checks.
struct PngOut {
    std::FILE* file;
    int error = 0;
};

void WriteBytes(void* context, void* data, int size) {
    auto* out = static_cast<PngOut*>(context);
    if (out->error == 0 &&
        std::fwrite(data, 1, static_cast<size_t>(size), out->file) != static_cast<size_t>(size))
        out->error = errno ? errno : EIO;
}
} // namespace

std::string Screenshot::WritePng(const std::filesystem::path& path) const {
    if (width <= 0 || height <= 0) return path.string() + ": nothing to write";
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::string why;
    PngOut out{OutputFile::Open(path, why)};
    if (!out.file) return path.string() + ": cannot write the picture: " + why;
    // Cleared so that a write failing without setting errno is reported as EIO, not as some
    // earlier error.
    errno = 0;
    const bool encoded = stbi_write_png_to_func(WriteBytes, &out, width, height, 4, rgba.data(), width * 4);
    // stdio may hold the last bytes back, so a full disk can show only here or at the close. The
    // close runs whatever failed before it.
    if (std::fflush(out.file) != 0 && out.error == 0) out.error = errno ? errno : EIO;
    if (std::fclose(out.file) != 0 && out.error == 0) out.error = errno ? errno : EIO;
    if (!encoded) return path.string() + ": cannot encode the picture";
    if (out.error) return path.string() + ": cannot write the picture: " + std::strerror(out.error);
    return {};
}

} // namespace engine
