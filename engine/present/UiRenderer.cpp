/*
 * Turns the UI, the labels in the 3D scene and the notice into one list of coloured, textured
 * triangles and draws it over the window. Draw gathers first and issues its draw calls last:
 * WorldLabels, Element and Notice go through Solid, Picture and Text down to Quad, which appends
 * to vertices_ and batches_. The order of those calls is the stacking order, as depth testing is
 * off. A batch is a run of quads with the same texture and becomes one draw call. Glyph atlases
 * and sprites are uploaded during the gathering, on first use.
 */
#include "engine/present/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/packages/TextLabel3D.h"
#include "engine/present/Font.h"
#include "engine/present/Gl.h"
#include "engine/present/ShaderProgram.h"
#include "engine/present/Texture.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScreen.h"

namespace engine {

namespace {
// Positions are screen pixels from the bottom left: on a screen 800 wide, x 0 becomes -1, 400
// becomes 0 and 800 becomes 1.
const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// The UI program's uniforms, in the order it is made with.
enum UiUniform { kScreen, kTexture };

// The tints come from a Selectable on the same object and multiply, so an element both pressed and
// not interactable gets both. A disabled Selectable tints nothing.
Color Tinted(const GameObject& go, Color c) {
    const Selectable* s = go.GetComponent<Selectable>();
    if (s && s->enabled() && !s->IsInteractable()) c = c * UiRenderer::kDisabledTint;
    if (s && s->enabled() && s->isPressed()) c = c * UiRenderer::kPressedTint;
    return c;
}
} // namespace

UiRenderer::UiRenderer(Pipeline& pipeline)
    : pipeline_(pipeline),
      shader_(std::make_unique<ShaderProgram>(kVertex, kFragment, "UI",
                                              std::initializer_list<const char*>{"uScreen", "uTexture"})) {
    std::string error;
    font_ = Font::Load(Font::DefaultPath(), error);
    // font_ then stays null, and Text, WorldLabels and Notice return early; images and controls
    // are still drawn.
    if (!font_) Log::Error("UI: " + error + "; labels are not drawn (install fonts-dejavu-core)");
    const uint8_t opaque = 255;
    white_ = MakeTexture(1, 1, TextureFormat::Coverage, &opaque);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    // The VAO records the attribute layout together with buffer_, so Draw has only to refill that
    // buffer. A vertex is position, uv and colour, at byte offsets 0, 8 and 16.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = kVertexFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
}

// The atlases belong to the font, but TextureFor makes their textures, so they are deleted here
// while font_ still exists.
UiRenderer::~UiRenderer() {
    if (font_)
        for (auto& [size, atlas] : font_->atlases())
            if (atlas.texture) glDeleteTextures(1, &atlas.texture);
    glDeleteTextures(1, &white_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &buffer_);
}

// Needs font_. The atlas remembers its texture, so each pixel size is uploaded once.
unsigned UiRenderer::TextureFor(int pixelSize) {
    Font::Atlas& a = font_->AtlasFor(pixelSize);
    if (!a.texture) a.texture = MakeTexture(a.width, a.height, TextureFormat::Coverage, a.alpha.data());
    return a.texture;
}

void UiRenderer::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c,
                      unsigned texture) {
    // Only the last batch may grow: joining an earlier one with the same texture would draw this
    // quad beneath what came between.
    if (batches_.empty() || batches_.back().texture != texture)
        batches_.push_back({texture, static_cast<int>(vertices_.size() / kVertexFloats), 0});
    // Two triangles sharing the diagonal from (x0, y0) to (x1, y1). v0 goes with y0, so the caller
    // decides which way up the picture is.
    const float corners[6][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1},
                                 {x0, y0, u0, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
    for (const auto& k : corners)
        vertices_.insert(vertices_.end(), {k[0], k[1], k[2], k[3], c.r, c.g, c.b, c.a});
    batches_.back().count += 6;
}

void UiRenderer::Solid(Rect r, Color c) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    // The middle of the one-pixel white texture, so c comes through unchanged.
    Quad(r.x, r.y, r.x + r.width, r.y + r.height, 0.5f, 0.5f, 0.5f, 0.5f, c, white_);
}

// The uv is measured against whole, so a partly filled image is cut off, not squeezed. With whole
// starting at y 100 and 50 tall, y 100 gives v 1, the picture's bottom edge, and y 150 gives v 0.
void UiRenderer::Picture(Rect part, Rect whole, Color c, unsigned texture) {
    if (part.width <= 0 || part.height <= 0) return;
    // The picture's rows run from the top, the screen's from the bottom.
    auto u = [&](float x) { return (x - whole.x) / whole.width; };
    auto v = [&](float y) { return 1 - (y - whole.y) / whole.height; };
    Quad(part.x, part.y, part.xMax(), part.yMax(), u(part.x), v(part.y), u(part.xMax()), v(part.yMax()), c,
         texture);
}

void UiRenderer::DrawImage(const Image& image, Rect r, Color c) {
    if (c.a <= 0) return; // a clear image does not read its sprite
    const SpriteCache::Sprite* sprite =
        image.sprite.empty() ? nullptr : sprites_.Find(content_, image.sprite);
    if (sprite && image.preserveAspect && r.width > 0 && r.height > 0) {
        // The largest rectangle of the sprite's shape inside the element, centred.
        const float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
        // For a 2:1 sprite in a 100 × 100 element, width is min(100, 200) = 100 and height 50, so
        // it moves up by 25.
        const float width = std::min(r.width, r.height * aspect), height = width / aspect;
        r = {r.x + (r.width - width) / 2, r.y + (r.height - height) / 2, width, height};
    }
    const float fill = image.type == ImageType::Filled ? image.fillAmount() : 1.0f;
    Rect part = r;
    const bool vertical = image.fillMethod == FillMethod::Vertical;
    // A radial fill shows as a horizontal one.
    float& along = vertical ? part.height : part.width;
    // Both references point into part, so the assignments below cut it along the fill axis. A
    // width of 200 filled to 0.25 becomes 50, and fillOrigin 1 moves x by 150 to keep the far edge
    // in place.
    float& from = vertical ? part.y : part.x;
    const float full = along;
    along = full * fill;
    if (image.fillOrigin == 1) from += full - along;
    if (sprite)
        Picture(part, r, c, sprite->texture);
    else
        Solid(part, c);
}

// The object must have a Label, which Element makes sure of before the call.
void UiRenderer::Text(UIRect& rect, Color c) {
    const Label* label = rect.gameObject().GetComponent<Label>();
    // Glyphs are made at their final pixel size, not stretched: fontSize 20 at canvas scale 1.5
    // and shown scale 0.5 gives 15. The fabs keeps a flipped element's size positive.
    int size = static_cast<int>(std::lround(static_cast<float>(label->fontSize) * rect.canvasScale() *
                                            std::fabs(rect.shownScale().y)));
    // The outline and the plate fade with the text.
    TextLook look{c, label->outline ? label->outlineColor : Color::clear(), label->backing};
    look.outline.a *= c.a;
    look.backing.a *= c.a;
    Text(label->text, size, rect.ScreenRect(), static_cast<int>(label->alignment), look);
}

// Draws from back to front: plate, rim, glyphs. The rectangle only places the text, which is
// neither wrapped nor clipped to it.
void UiRenderer::Text(std::string_view text, int size, Rect r, int anchor, const TextLook& look) {
    const Color c = look.fill, outline = look.outline;
    if (!font_ || text.empty() || c.a <= 0 || size < 1) return;
    unsigned texture = TextureFor(size);
    const Font::Atlas& a = font_->AtlasFor(size);
    std::vector<std::string_view> lines;
    std::string_view rest = text;
    for (size_t nl; (nl = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(nl + 1))
        lines.push_back(rest.substr(0, nl));
    // What follows the last newline, so there is at least one line, and a trailing newline adds an
    // empty one that counts in the height.
    lines.push_back(rest);
    const float lineHeight = a.ascent - a.descent + a.lineGap;
    // Gaps lie only between lines, so the last line's is taken off; otherwise centred text would
    // sit off the middle.
    const float block = lineHeight * static_cast<float>(lines.size()) - a.lineGap;
    const int column = anchor % 3, row = anchor / 3; // left/centre/right, upper/middle/lower
    // The upper edge of the block. In the middle row, a rectangle from y 0 and 100 tall with a
    // block of 40 gives 70, leaving 30 above and below.
    float top = row == 0 ? r.yMax() : row == 1 ? r.y + (r.height + block) / 2 : r.y + block;
    thread_local std::vector<Font::Quad> quads;
    quads.clear();
    // Each starts at the opposite edge, so the lines alone decide how wide the plate is.
    float left = r.xMax(), right = r.x;
    for (size_t i = 0; i < lines.size(); ++i) {
        float width = font_->Width(lines[i], size);
        float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - width) / 2 : r.xMax() - width;
        float baseline = top - a.ascent - lineHeight * static_cast<float>(i);
        // Whole pixels keep the glyphs sharp under linear filtering. The quads of all lines
        // collect in one list, which the rim and the text below both walk.
        font_->Layout(lines[i], size, std::round(x), std::round(baseline), quads);
        left = std::min(left, x);
        right = std::max(right, x + width);
    }
    if (look.backing.a > 0) {
        // A plate round the lines, a little wider than tall, as a sign's is.
        const float padX = static_cast<float>(size) * 0.3f, padY = static_cast<float>(size) * 0.1f;
        Solid({left - padX, top - block - padY, right - left + 2 * padX, block + 2 * padY}, look.backing);
    }
    if (outline.a > 0) {
        // The glyphs again in the outline's colour, shifted to the four corners: together they read
        // as a rim on any background, where a single shadow leaves the lit side pale, at half the
        // fill of eight. All of it goes under the text, so one letter's rim never covers its
        // neighbour.
        const float w = std::max(1.0f, std::round(static_cast<float>(size) * kOutlineWidth));
        const float shifts[4][2] = {{-w, -w}, {w, -w}, {-w, w}, {w, w}};
        for (const auto& [dx, dy] : shifts)
            for (const Font::Quad& q : quads)
                Quad(q.x0 + dx, q.y0 + dy, q.x1 + dx, q.y1 + dy, q.u0, q.v0, q.u1, q.v1, outline, texture);
    }
    for (const Font::Quad& q : quads) Quad(q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1, c, texture);
}

void UiRenderer::WorldLabels(World& world) {
    // Through the camera the scene is drawn with, so a label stands on what it names.
    const RenderWorld* render = RenderWorld::Find(world);
    const Camera* camera = render ? render->viewCamera() : nullptr;
    if (!camera || !font_) return;
    for (const TextLabel3D* label : render->textLabels()) {
        // The text stands upright at its place, fontSize hundredths of a unit tall, and shrinks
        // with distance as the scene does.
        const Vector3 at = label->transform().position();
        const Vector3 base = camera->WorldToScreenPoint(at);
        // Points behind the camera would project to a misleading place on the screen. Written as a
        // negation, the test skips a NaN depth too.
        if (!(base.z > camera->nearClipPlane)) continue;
        const Vector3 top =
            camera->WorldToScreenPoint(at + camera->transform().up() * (label->fontSize / 100));
        // With base y 200 and top y 224 the size is 24, and the box passed below runs from 188 to
        // 212, centred on the point. A label so far off that this rounds to 0 is dropped by Text.
        const int size = static_cast<int>(std::lround(std::fabs(top.y - base.y)));
        constexpr int kMiddleCenter = 4;
        Text(label->text, size,
             Rect(base.x, base.y - static_cast<float>(size) / 2, 0, static_cast<float>(size)), kMiddleCenter,
             {label->color, Color::clear(), Color::clear()});
    }
}

// One object may hold several of these parts. They are drawn in a fixed order, image, slider,
// toggle, label, so the text lies on top.
void UiRenderer::Element(UIRect& rect) {
    GameObject& go = rect.gameObject();
    const float groupAlpha = CanvasGroup::GroupAlpha(go);
    if (groupAlpha <= 0) return;
    auto faded = [&](Color c) {
        c = Tinted(go, c);
        c.a *= groupAlpha;
        return c;
    };
    const Rect r = rect.ScreenRect();
    if (const Image* image = go.GetComponent<Image>(); image && image->enabled())
        DrawImage(*image, r, faded(image->color));
    if (const Slider* s = go.GetComponent<Slider>(); s && s->enabled()) {
        float t = s->normalizedValue();
        // The track takes the middle 30% of the height. The knob is as wide as the element is tall
        // and centred on the value, so at either end half of it lies outside the element.
        Rect track{r.x, r.y + r.height * 0.35f, r.width, r.height * 0.3f};
        Solid(track, faded({0.15f, 0.15f, 0.2f, 0.9f}));
        Solid({track.x, track.y, track.width * t, track.height}, faded({0.35f, 0.75f, 1, 1}));
        float knob = r.height;
        Solid({r.x + r.width * t - knob / 2, r.y, knob, knob}, faded(Color::white()));
    }
    if (const Toggle* t = go.GetComponent<Toggle>(); t && t->enabled()) {
        // A 60 × 20 toggle gets a 20-pixel box at its left edge and, when on, a mark of 10 inset
        // by 5.
        float box = std::min(r.height, r.width);
        Rect b{r.x, r.y + (r.height - box) / 2, box, box};
        Solid(b, faded(Color::white()));
        if (t->isOn())
            Solid({b.x + box * 0.25f, b.y + box * 0.25f, box * 0.5f, box * 0.5f},
                  faded({0.1f, 0.6f, 0.2f, 1}));
    }
    if (const Label* label = go.GetComponent<Label>(); label && label->enabled())
        Text(rect, faded(label->color));
}

// Greedy wrapping: each piece joins the current line if the result still fits. Needs font_. Runs
// of spaces shrink to one, and a piece wider than the width stays whole on its own line.
std::string UiRenderer::Wrapped(std::string_view text, int size, float width) {
    std::string out, line;
    bool spaced = false; // a space goes before the next piece
    for (size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (c == ' ' || c == '\n') {
            // Put out even when the line is empty, so blank lines in the text survive.
            if (c == '\n') out += line + "\n", line.clear();
            spaced = c == ' ' && !line.empty();
            ++at;
            continue;
        }
        // A piece ends before a space or after a slash: a long JSON path breaks between its steps.
        size_t end = text.find_first_of(" \n/", at);
        // A slash stays with the piece it ends: "a/b c" gives "a/", "b" and "c". The end is past
        // the start each time, so the loop moves on.
        end = end == std::string_view::npos ? text.size() : end + (text[end] == '/');
        const std::string piece(text.substr(at, end - at));
        const std::string longer = line + (spaced ? " " : "") + piece;
        // The test for an empty line keeps an overlong first piece from leaving a blank line above
        // it. At a break the pending space is dropped.
        if (!line.empty() && font_->Width(longer, size) > width) {
            out += line + "\n";
            line = piece;
        } else {
            line = longer;
        }
        spaced = false;
        at = end;
    }
    return out + line;
}

void UiRenderer::Notice(int width, int height) {
    if (notice_.empty() || !font_) return;
    // Readable on a phone-sized window, and larger on a larger one.
    const int size = std::max(14, height / 60);
    const float margin = static_cast<float>(size) * 0.6f, w = static_cast<float>(width);
    const std::string text = Wrapped(notice_, size, w - 2 * margin);
    const Font::Atlas& a = font_->AtlasFor(size);
    const float lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
    // The same sum as in Text, so the band fits the lines it is drawn behind.
    const float block = (a.ascent - a.descent + a.lineGap) * lines - a.lineGap;
    const float top = static_cast<float>(height);
    Solid({0, top - block - 2 * margin, w, block + 2 * margin}, kNoticeBand);
    Text(text, size, {margin, top - margin - block, w - 2 * margin, block}, 0,
         {Color::white(), Color::clear(), Color::clear()});
}

void UiRenderer::Draw(World& world, int width, int height) {
    vertices_.clear();
    batches_.clear();
    SceneManager* scenes = SceneManager::Find(world);
    // Set before the elements are walked, since DrawImage finds its sprites through it.
    content_ = scenes && scenes->hasContent() ? &scenes->content() : nullptr;
    WorldLabels(world); // under the HUD
    UIScreen::InDrawOrder(world, rects_);
    for (UIRect* r : rects_) Element(*r);
    Notice(width, height);
    if (vertices_.empty()) return;
    glViewport(0, 0, width, height);
    // Over the whole window, in drawing order, whatever depth the scene left.
    pipeline_.Apply(
        {.depthTest = false, .blend = true, .cull = false, .scissor = false, .program = shader_->id()});
    // Uniforms go to the program in use, so these calls must follow Apply.
    glUniform2f(shader_->Uniform(kScreen), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(shader_->Uniform(kTexture), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Gives the buffer new storage each frame, so the driver need not wait for draws still reading
    // the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    for (const Batch& b : batches_) {
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
    }
    glBindVertexArray(0);
}

} // namespace engine
