#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A TrueType font baked into alpha atlases, one per pixel size, each made the first time that size
// is asked for. Covers Latin-1; other characters show as '?'. CPU only: the atlases are for a
// renderer to upload.
class Font {
public:
    struct Atlas {
        int pixelSize = 0;
        int width = 0, height = 0;
        std::vector<uint8_t> alpha;
        float ascent = 0, descent = 0, lineGap = 0; // in pixels; descent is negative
        std::vector<uint8_t> baked;                 // stb's per-glyph records
        unsigned texture = 0;                       // set by whoever uploads it
    };
    // One glyph's square on the screen (x right, y up from the baseline) and in the atlas.
    struct Quad {
        float x0, y0, x1, y1;
        float u0, v0, u1, v1;
    };

    // The font the UI uses: DejaVu Sans from fonts-dejavu-core.
    static std::filesystem::path DefaultPath();
    // Null, with the reason (naming the file) in error, when the file is missing or not a font.
    static std::unique_ptr<Font> Load(const std::filesystem::path& path, std::string& error);

    // pixelSize is clamped to [4, 256].
    Atlas& AtlasFor(int pixelSize);
    // The pen advance of one line of text.
    float Width(std::string_view line, int pixelSize);
    // Appends the quads of one line drawn with its pen starting at (x, baseline).
    void Layout(std::string_view line, int pixelSize, float x, float baseline, std::vector<Quad>& out);
    const std::map<int, Atlas>& atlases() const { return atlases_; }
    std::map<int, Atlas>& atlases() { return atlases_; }

private:
    std::vector<uint8_t> file_;
    std::map<int, Atlas> atlases_;
};

} // namespace engine
