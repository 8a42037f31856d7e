/*
 * Turns UTF-8 text into positioned glyph quads using stb_truetype. Load keeps the whole font file
 * in memory because AtlasFor bakes from it later, whenever a new pixel size turns up. Width and
 * Layout both go through AtlasFor and NextGlyph, so they pick the same glyphs for the same text.
 */
#include "engine/present/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stb_truetype.h>

namespace engine {

namespace {
// The range ends at 255, the last Latin-1 code.
constexpr int kFirst = 32, kCount = 224; // ' ' to 'ÿ'

// The next character of UTF-8 text as a Latin-1 glyph index from kFirst; '?' for anything else.
int NextGlyph(std::string_view s, size_t& i) {
    auto c = static_cast<unsigned char>(s[i++]);
    uint32_t cp = c;
    // The lead byte tells how many continuation bytes follow, and the mask below keeps its payload
    // bits. For 'é', C3 A9: extra is 1, C3 & 1F gives 3, then 3 << 6 | 29 is E9, or 233, which is
    // index 201.
    int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
    if (c >= 0x80 && c < 0xc0) cp = '?';
    if (extra) cp = c & (0x3f >> extra);
    // Stops at a byte that is not a continuation and leaves it unread, so a cut-off sequence costs
    // one '?' and the next character survives.
    for (; extra > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xc0) == 0x80; --extra)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3f);
    if (extra > 0 || cp < kFirst || cp >= kFirst + kCount) cp = '?';
    return static_cast<int>(cp) - kFirst;
}

const stbtt_bakedchar* Chars(const Font::Atlas& a) {
    return reinterpret_cast<const stbtt_bakedchar*>(a.baked.data());
}
} // namespace

std::filesystem::path Font::DefaultPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::unique_ptr<Font> Font::Load(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot read the font file";
        return nullptr;
    }
    auto f = std::make_unique<Font>();
    f->file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // The empty check comes first because stb reads the header bytes without knowing the buffer's
    // length.
    if (f->file_.empty() || stbtt_GetFontOffsetForIndex(f->file_.data(), 0) < 0 ||
        !stbtt_InitFont(&info, f->file_.data(), stbtt_GetFontOffsetForIndex(f->file_.data(), 0))) {
        error = path.string() + ": not a TrueType font";
        return nullptr;
    }
    return f;
}

Font::Atlas& Font::AtlasFor(int pixelSize) {
    // Clamped before the lookup, so sizes 300 and 256 share one atlas.
    pixelSize = std::clamp(pixelSize, 4, 256);
    auto found = atlases_.find(pixelSize);
    if (found != atlases_.end()) return found->second;
    // A std::map keeps its elements in place, so references handed out earlier survive this
    // insertion.
    Atlas& a = atlases_[pixelSize];
    a.pixelSize = pixelSize;
    a.baked.resize(sizeof(stbtt_bakedchar) * kCount);
    auto* chars = reinterpret_cast<stbtt_bakedchar*>(a.baked.data());
    // Square-ish, a power of two wide; taller until every glyph fits.
    a.width = 64;
    while (a.width * a.width < kCount * pixelSize * pixelSize / 2) a.width *= 2;
    // Halved because the loop doubles it before each try. At 16 pixels the area wanted is 28672,
    // so the width is 256 and the first try is 256 by 256.
    a.height = a.width / 2;
    int result = -1;
    // stb returns a positive row count when all glyphs fit, and zero or a negative number when
    // they do not.
    while (result <= 0 && a.height <= 8192) {
        a.height *= 2;
        a.alpha.assign(static_cast<size_t>(a.width) * a.height, 0);
        result = stbtt_BakeFontBitmap(file_.data(), 0, static_cast<float>(pixelSize), a.alpha.data(), a.width,
                                      a.height, kFirst, kCount, chars);
    }
    stbtt_fontinfo info;
    stbtt_InitFont(&info, file_.data(), stbtt_GetFontOffsetForIndex(file_.data(), 0));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Converts font units to pixels so that ascent minus descent equals pixelSize.
    float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
    a.ascent = static_cast<float>(ascent) * scale;
    a.descent = static_cast<float>(descent) * scale;
    a.lineGap = static_cast<float>(gap) * scale;
    return a;
}

float Font::Width(std::string_view line, int pixelSize) {
    const Atlas& a = AtlasFor(pixelSize);
    float w = 0;
    // NextGlyph moves i on by at least one byte, so the loop ends on malformed text too.
    for (size_t i = 0; i < line.size();) w += Chars(a)[NextGlyph(line, i)].xadvance;
    return w;
}

void Font::Layout(std::string_view line, int pixelSize, float x, float baseline, std::vector<Quad>& out) {
    const Atlas& a = AtlasFor(pixelSize);
    float penX = x, penY = 0;
    for (size_t i = 0; i < line.size();) {
        stbtt_aligned_quad q;
        // Advances penX for the next glyph. With baseline 100, a glyph from y -12 to 3 becomes 97
        // to 112; the v coordinates swap along with y to keep it upright.
        stbtt_GetBakedQuad(Chars(a), a.width, a.height, NextGlyph(line, i), &penX, &penY, &q, 1);
        // stb counts y downwards from the baseline.
        out.push_back({q.x0, baseline - q.y1, q.x1, baseline - q.y0, q.s0, q.t1, q.s1, q.t0});
    }
}

} // namespace engine
