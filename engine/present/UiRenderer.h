#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/present/Pipeline.h"
#include "engine/present/SpriteCache.h"

namespace engine {

class ContentDatabase;
class Font;
class Image;
class ShaderProgram;
class UIRect;
class World;

// Draws the UI over the scene in screen pixels, in the UI's drawing order (UIScreen): images as
// their sprite tinted by their colour, or as their colour without one (filled ones part-way, the
// sprite cut to match), labels through the font with a dark outline unless they turn it off (and
// on a plate if they ask for one), sliders as a track, a fill and a knob, toggles as a box with a
// mark when on. Each element's colour takes the alpha of the canvas groups above it; one that is
// not interactable is greyed, one the pointer holds down darkened. Hidden elements (inactive
// objects, disabled components) and fully transparent ones are not drawn. Text labels in the scene
// (TextLabel3D) are drawn under the HUD at their place, as the scene's view camera sees them.
// Needs a current OpenGL context, whose state it sets through the context's pipeline.
class UiRenderer {
public:
    explicit UiRenderer(Pipeline& pipeline);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Draw(World& world, int width, int height);
    // A message over everything, across the top of the screen on a red band, its lines wrapped
    // to the width (why edited content was not played, say); empty for none.
    // Set every frame by a run that watches its content: the same text again changes nothing.
    void SetNotice(const std::string& text) {
        if (text != notice_) notice_ = text;
    }
    const std::string& notice() const { return notice_; }
    // Quads drawn by the last Draw.
    int quads() const { return static_cast<int>(vertices_.size() / kVertexFloats / 6); }

    // How a button shows while it cannot be pressed.
    static constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    // How a button, toggle or slider shows while the pointer holds it down.
    static constexpr Color kPressedTint{0.7f, 0.7f, 0.7f, 1};
    // The band under a notice: dark red, as a warning is, with white text on it.
    static constexpr Color kNoticeBand{0.55f, 0.05f, 0.05f, 0.92f};
    // A label's outline, as a share of its pixel size (at least a pixel).
    static constexpr float kOutlineWidth = 1.0f / 16;

private:
    static constexpr int kVertexFloats = 8; // x, y, u, v, r, g, b, a
    struct Batch {
        unsigned texture;
        int first, count; // vertices
    };
    void Element(UIRect& rect);
    void Solid(Rect r, Color c);
    void DrawImage(const Image& image, Rect r, Color c);
    // The part of a texture drawn over whole that falls in part.
    void Picture(Rect part, Rect whole, Color c, unsigned texture);
    void Text(UIRect& rect, Color c);
    // The text's colour, its outline's and its plate's; a clear one draws none.
    struct TextLook {
        Color fill, outline, backing;
    };
    void Text(std::string_view text, int pixelSize, Rect r, int alignment, const TextLook& look);
    void WorldLabels(World& world);
    void Notice(int width, int height);
    // The text with line breaks put in where a line would grow wider than width.
    std::string Wrapped(std::string_view text, int pixelSize, float width);
    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c,
              unsigned texture);
    unsigned TextureFor(int pixelSize);

    Pipeline& pipeline_;
    std::unique_ptr<ShaderProgram> shader_;
    std::unique_ptr<Font> font_;
    SpriteCache sprites_;
    const ContentDatabase* content_ = nullptr; // of the world being drawn
    unsigned vao_ = 0, buffer_ = 0, white_ = 0;
    std::vector<float> vertices_;
    std::vector<Batch> batches_;
    std::vector<UIRect*> rects_;
    std::string notice_;
};

} // namespace engine
