/*
 * Draws UI through a real display and judges it by the pixels of the frames that come back, with
 * pointer, key and window events made up in between. Each test starts from the same small HUD,
 * whose button switches an object off, so that object's absence is the sign of a press. Tests of
 * images hide the HUD and load a square in its place, then sample colours at fractions of that
 * square. An event shows its effect only after a frame has run or the events have been pumped, so
 * the order of event, frame and check matters throughout.
 */
#include "tests/engine/present/WindowFixture.h"

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/input/InputWorld.h"
#include "engine/present/SyntheticEvents.h"
#include "engine/present/UiRenderer.h"
#include "engine/render/Camera.h"
#include "engine/testing/MediaBytes.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"

using namespace engine;
using engine::test::PixelAt;
using engine::test::Rgb;

namespace {

// No camera: the window is black but for the UI. The button switches "Flag" off when pressed.
constexpr const char* kHud = R"({"objects": [
    {"name": "Flag", "id": "flag"},
    {"name": "Hud", "components": [{"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
       "sizeDelta": [0, 0]}}, {"type": "CanvasGroup"}], "children": [
      {"name": "Play", "components": [
        {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [200, 200], "sizeDelta": [1000, 500]}},
        {"type": "Image", "fields": {"color": "#ff0000"}},
        {"type": "Button", "fields": {"onClick": [{"target": {"ref": "#flag"}, "method": "SetActive",
          "argument": false}]}}]},
      {"name": "Title", "components": [
        {"type": "UIRect", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
          "sizeDelta": [0, 500]}},
        {"type": "Label", "fields": {"text": "Zuno", "fontSize": 300, "alignment": "MiddleCenter"}}]}]}
]})";

// One sprite pixel with its alpha, in the byte order in which WriteSprite appends it.
struct Rgba {
    uint8_t r, g, b, a;
};

// Loads the HUD before each test and holds the helpers for measuring and clicking. ShowImage and
// At work as a pair through picture_.
class UiRendererTest : public engine::test::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // A skip in the base SetUp leaves only that function, so this one has to stop by itself
        // before it loads anything.
        if (IsSkipped()) return;
        ASSERT_TRUE(tw.LoadJson(kHud)) << tw.log().Text();
    }
    // The object must be one that Find returns and must have a UIRect; neither is checked here.
    Rect RectOf(const char* name) { return tw.Find(name)->GetComponent<UIRect>()->ScreenRect(); }
    // Pixels inside the rect that are not black.
    static int Lit(const Screenshot& s, Rect r) {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
                // The rect's edges are cut to whole pixels, with the right and top ones left out.
                // A pixel counts when its channels add up to more than 60: 20, 20, 20 does not,
                // 21, 20, 20 does.
                Rgb c = PixelAt(s, x, y);
                n += c.r + c.g + c.b > 60;
            }
        return n;
    }
    void ClickAt(Vector2 at) {
        // Two frames follow the click, so a check made after this call sees what the press has
        // done.
        SyntheticEvents::Click(*display, at);
        Frame();
        Frame();
    }
    // The button only deactivates Flag, so this relies on Find passing over inactive objects.
    bool FlagUp() { return tw.Find("Flag") != nullptr; }

    // A 16 × 16 sprite in the content, its pixels given from the top left.
    void WriteSprite(const std::string& name, const std::function<Rgba(int x, int y)>& pixel) {
        Screenshot png{16, 16, {}};
        // Rows go outermost, so pixel(0, 0) becomes the first four bytes and pixel(0, 1) starts at
        // byte 64.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                Rgba p = pixel(x, y);
                png.rgba.insert(png.rgba.end(), {p.r, p.g, p.b, p.a});
            }
        // A failed ASSERT returns from this helper alone; the test that called it carries on.
        ASSERT_EQ(png.WritePng(tw.dir().path() / "content/Assets/Sprites" / (name + ".png")), "");
    }
    // Hides the HUD and shows a square image of these Image fields instead.
    Image& ShowImage(const std::string& name, const std::string& imageFields) {
        // On a second call in the same test the HUD is already inactive and Find gives null, hence
        // the check.
        if (GameObject* hud = tw.Find("Hud")) hud->SetActive(false);
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. The fields
        // are pasted in as they are, so they must be JSON members without the braces around them.
        EXPECT_TRUE(tw.LoadJson(R"({"objects": [{"name": ")" + name + R"(", "components": [
            {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
              "anchoredPosition": [100, 100], "sizeDelta": [900, 900]}},
            {"type": "Image", "fields": {)" +
                                imageFields + "}}]}]}"))
            << tw.log().Text();
        // Kept for At, and taken from ScreenRect so that no test has to work out how canvas units
        // map to pixels.
        picture_ = RectOf(name.c_str());
        return *tw.Find(name)->GetComponent<Image>();
    }
    // The colour at a fraction of the last image's rect, from its bottom left.
    Rgb At(const Screenshot& s, float fx, float fy) const {
        // Cut down to a whole pixel: in a rect that starts at 100 and is 900 wide, fx 0.125 gives
        // 212.5 and reads column 212.
        return PixelAt(s, static_cast<int>(picture_.x + picture_.width * fx),
                       static_cast<int>(picture_.y + picture_.height * fy));
    }
    // The screen rect of the image shown last. It means nothing until ShowImage has run.
    Rect picture_;
};

TEST_F(UiRendererTest, AButtonIsDrawnWhereItsRectSaysAndAClickThereRunsItsCalls) {
    Rect r = RectOf("Play");
    const Screenshot& s = Frame();
    Rgb inside = PixelAt(s, static_cast<int>(r.center().x), static_cast<int>(r.center().y));
    EXPECT_EQ(inside.r, 255);
    EXPECT_EQ(inside.g, 0);
    Rgb outside = PixelAt(s, static_cast<int>(r.xMax()) + 2, static_cast<int>(r.center().y));
    EXPECT_EQ(outside.r, 0);
    // The miss comes first: once the button has been pressed Flag is gone, and a click beside it
    // could no longer be told from a hit.
    ClickAt({r.xMax() + 4, r.center().y});
    EXPECT_TRUE(FlagUp()) << "a click beside the button";
    ClickAt(r.center());
    EXPECT_FALSE(FlagUp());
}

TEST_F(UiRendererTest, AHiddenOrLockedButtonIsNotPressed) {
    Rect r = RectOf("Play");
    // Held by reference from the start, since Find would not return Play while the first case has
    // it inactive.
    GameObject& play = *tw.Find("Play");
    Button& button = *play.GetComponent<Button>();
    CanvasGroup& group = *tw.Find("Hud")->GetComponent<CanvasGroup>();
    struct Case {
        const char* what;
        bool active, interactable, blocksRaycasts;
    } cases[] = {
        {"inactive", false, true, true},
        {"not interactable", true, false, true},
        {"under a group that lets presses through", true, true, false},
    };
    // Each case turns off one of the three switches and sets the other two on again, so no case
    // leans on the one before.
    for (const Case& c : cases) {
        play.SetActive(c.active);
        button.interactable = c.interactable;
        group.blocksRaycasts = c.blocksRaycasts;
        ClickAt(r.center());
        EXPECT_TRUE(FlagUp()) << c.what;
    }
    // With all three on, the same click at the same place does press, which shows that the silence
    // above came from the switches and not from a missed rect.
    play.SetActive(true);
    button.interactable = true;
    group.blocksRaycasts = true;
    ClickAt(r.center());
    EXPECT_FALSE(FlagUp());
}

TEST_F(UiRendererTest, ALabelShowsItsTextAndAnInvisibleGroupDrawsNothing) {
    Rect title = RectOf("Title");
    GameObject& label = *tw.Find("Title");
    EXPECT_GT(Lit(Frame(), title), 100);
    label.SetActive(false);
    EXPECT_EQ(Lit(Frame(), title), 0);
    label.SetActive(true);
    // Seen lit once more before the alpha goes to 0, so the zero below is the group's doing and
    // not left over from the label being inactive.
    EXPECT_GT(Lit(Frame(), title), 100);
    tw.Find("Hud")->GetComponent<CanvasGroup>()->SetAlpha(0);
    const Screenshot& s = Frame();
    EXPECT_EQ(Lit(s, title), 0);
    EXPECT_EQ(Lit(s, RectOf("Play")), 0);
}

// White text on a white sky: only its dark outline shows it, a label that turns the outline off
// leaves the sky as it was, and one on a plate shows the plate.
TEST_F(UiRendererTest, ALabelIsOutlinedSoItReadsOnAPaleBackgroundUnlessItTurnsTheOutlineOff) {
    ShowImage("Sky", R"("color": "#ffffff")");
    // The label has the same anchors, position and size as the sky, so picture_ fits both.
    ASSERT_TRUE(tw.LoadJson(R"({"objects": [{"name": "Level", "components": [
        {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [100, 100], "sizeDelta": [900, 900]}},
        {"type": "Label", "fields": {"text": "LEVEL", "fontSize": 200, "alignment": "MiddleCenter"}}]}]})"))
        << tw.log().Text();
    auto dark = [&](const Screenshot& s) {
        int n = 0;
        for (int y = static_cast<int>(picture_.y); y < static_cast<int>(picture_.yMax()); ++y)
            for (int x = static_cast<int>(picture_.x); x < static_cast<int>(picture_.xMax()); ++x) {
                Rgb c = PixelAt(s, x, y);
                // The white sky adds up to 765, far above 200; a grey of 66 a channel, 198 in all,
                // still counts as dark.
                n += c.r + c.g + c.b < 200;
            }
        return n;
    };
    Label& label = *tw.Find("Level")->GetComponent<Label>();
    // Kept as the yardstick for the plate, which must darken more than four times as many pixels.
    const int outlined = dark(Frame());
    EXPECT_GT(outlined, 100) << "outlined by default";
    label.outline = false;
    EXPECT_EQ(dark(Frame()), 0);
    // A plate asked for goes behind the whole line, well past the letters' rims.
    label.backing = Color::black();
    EXPECT_GT(dark(Frame()), 4 * outlined);
}

// The button darkens while the pointer holds it down over it, lets up when the pointer slides off
// (a release there would not press it) and is pressed when let go over it.
TEST_F(UiRendererTest, AButtonHeldDownShowsDarkerUntilLetGo) {
    const Rect r = RectOf("Play");
    const Button& button = *tw.Find("Play")->GetComponent<Button>();
    const Vector2 on = r.center(), off{r.xMax() + 20, r.center().y};
    // Every call runs a frame of its own, so each colour check below also moves the game on by one
    // step.
    auto red = [&] { return PixelAt(Frame(), static_cast<int>(on.x), static_cast<int>(on.y)).r; };
    SyntheticEvents::MouseButton(*display, on, 0, true);
    // Full red times the tint, give or take 2 for rounding to a byte.
    EXPECT_NEAR(red(), 255 * UiRenderer::kPressedTint.r, 2);
    EXPECT_TRUE(button.isPressed());
    SyntheticEvents::MouseMove(*display, off);
    EXPECT_EQ(red(), 255) << "slid off";
    // The mouse button has not been let go in between, so coming back over the rect takes up the
    // same hold.
    SyntheticEvents::MouseMove(*display, on);
    EXPECT_LT(red(), 255) << "back on";
    SyntheticEvents::MouseButton(*display, on, 0, false);
    EXPECT_EQ(red(), 255);
    EXPECT_FALSE(button.isPressed());
    // With the frame inside red() this makes two since the release, as many as ClickAt runs.
    Frame();
    EXPECT_FALSE(FlagUp()) << "let go over it: pressed";
}

TEST_F(UiRendererTest, ClosingTheWindowOrLosingFocusIsTold) {
    SyntheticEvents::Focus(*display, false);
    // PumpEvents returns true as long as the window is open: losing focus only pauses, while the
    // close below makes it return false.
    EXPECT_TRUE(display->PumpEvents());
    EXPECT_TRUE(display->paused());
    SyntheticEvents::Focus(*display, true);
    display->PumpEvents();
    EXPECT_FALSE(display->paused());
    SyntheticEvents::Close(*display);
    EXPECT_FALSE(display->PumpEvents());
    EXPECT_TRUE(display->closed());
}

TEST_F(UiRendererTest, EscapeIsTheBackKeyAndF1ShowsTheOverlay) {
    EXPECT_FALSE(display->overlayVisible());
    SyntheticEvents::Key(*display, SyntheticEvents::EscapeKey(), true);
    Frame();
    EXPECT_TRUE(InputWorld::For(tw.world()).Key(KeyCode::Escape, InputWorld::Edge::Down));
    // Press and release both arrive before one frame, and the overlay ends up visible: the release
    // does not switch it back.
    SyntheticEvents::Key(*display, SyntheticEvents::F1Key(), true);
    SyntheticEvents::Key(*display, SyntheticEvents::F1Key(), false);
    Frame();
    EXPECT_TRUE(display->overlayVisible());
    EXPECT_TRUE(tw.world().phaseTiming()) << "the overlay's phase table reads the world's phase times";
    // Timing is on by now, so this frame is sure to be counted in the profile.
    Frame();
    EXPECT_GT(tw.world().frameProfile().frames, 0);
    SyntheticEvents::Key(*display, SyntheticEvents::F1Key(), true);
    Frame();
    EXPECT_FALSE(display->overlayVisible());
    EXPECT_FALSE(tw.world().phaseTiming()) << "hidden, the frames go untimed";
}

// A label in the scene is drawn at its place, as tall as its size says at that distance, and not
// at all once it is behind the camera; a scene whose only camera is untagged is seen, labels and
// all, through that camera.
TEST_F(UiRendererTest, ATextLabelInTheSceneShowsWhereItStands) {
    tw.Find("Hud")->SetActive(false);
    for (const char* tag : {"MainCamera", "Untagged"}) {
        SCOPED_TRACE(tag);
        // The first round finds neither object. The second removes the pair left by the first and
        // runs a step before the same names are loaded again, because the lookups below go by
        // name.
        if (GameObject* cam = tw.Find("Cam")) Destroy(cam);
        if (GameObject* sign = tw.Find("Sign")) Destroy(sign);
        tw.Step();
        ASSERT_TRUE(tw.LoadJson(std::string(R"({"objects": [
            {"name": "Cam", "tag": ")") +
                                tag + R"(", "transform": {"position": [0, 0, -10]},
             "components": [{"type": "Camera", "fields": {"backgroundColor": "#000000"}}]},
            {"name": "Sign", "transform": {"position": [2, 1, 0]},
             "components": [{"type": "TextLabel3D", "fields": {"text": "X2", "fontSize": 150}}]}]})"))
            << tw.log().Text();
        const Camera* cam = tw.Find("Cam")->GetComponent<Camera>();
        const Vector3 at = cam->WorldToScreenPoint({2, 1, 0});
        const Vector3 top = cam->WorldToScreenPoint({2, 2.5f, 0});
        // The height on screen of 1.5 units at the sign's distance, from y 1 to y 2.5. Both rects
        // are 2h wide and h high; beside lies 3h further left, which leaves a gap of h between
        // them.
        const float h = top.y - at.y;
        const Rect around{at.x - h, at.y - h / 2, 2 * h, h}, beside{at.x - 4 * h, at.y - h / 2, 2 * h, h};
        const Screenshot& s = Frame();
        // h * h / 10 is a twentieth of the rect's area, 2h * h, so a few stray pixels are not
        // enough.
        EXPECT_GT(Lit(s, around), h * h / 10);
        EXPECT_EQ(Lit(s, beside), 0);
        // The camera stands at z -10 and sees the sign at z 0, so z -20 is at its back. The rect
        // measured before the move is checked again.
        tw.Find("Sign")->transform().SetPosition({2, 1, -20});
        EXPECT_EQ(Lit(Frame(), around), 0) << "behind the camera";
    }
}

TEST_F(UiRendererTest, AnImageDrawsItsSpriteTintedByItsColour) {
    // A white disc on a transparent square.
    WriteSprite("Disc", [](int x, int y) -> Rgba {
        // 7.5 is the middle of columns 0 to 15. The corner pixel gives 56.25 + 56.25 = 112.5, not
        // below 49, so it is transparent; pixel (7, 7) gives 0.5 and is opaque. Transparent pixels
        // are white as well, so drawing without alpha would turn the corners green.
        const float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 7.5f;
        return {255, 255, 255, static_cast<uint8_t>(dx * dx + dy * dy < 49 ? 255 : 0)};
    });
    ShowImage("Dot", R"("sprite": "Disc", "color": "#00ff00")");
    const Screenshot& s = Frame();
    EXPECT_EQ(At(s, 0.5f, 0.5f), (Rgb{0, 255, 0}));
    for (auto [fx, fy] : {std::pair{0.03f, 0.03f}, {0.97f, 0.03f}, {0.03f, 0.97f}, {0.97f, 0.97f}})
        EXPECT_EQ(At(s, fx, fy), (Rgb{0, 0, 0})) << "corner " << fx << ", " << fy;
    EXPECT_EQ(tw.log().Count(LogLevel::Warning), 0) << tw.log().Text();
}

// A filled image shows the part of its sprite that it covers, where the sprite has it.
TEST_F(UiRendererTest, AFilledImageShowsItsPartOfTheSprite) {
    // Quarters: red top left, green top right, blue bottom left, white bottom right.
    WriteSprite("Quarters", [](int x, int y) -> Rgba {
        if (y < 8) return x < 8 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255};
        return x < 8 ? Rgba{0, 0, 255, 255} : Rgba{255, 255, 255, 255};
    });
    Image& image = ShowImage("Quarters", R"("sprite": "Quarters")");
    struct Case {
        const char* what;
        ImageType type;
        FillMethod method;
        int origin;
        const char* rows; // the colour at the middle of each cell of a 4 × 4 grid, from the top row
    } cases[] = {
        {"whole", ImageType::Simple, FillMethod::Horizontal, 0, "RRGG RRGG BBWW BBWW"},
        {"left half", ImageType::Filled, FillMethod::Horizontal, 0, "RR.. RR.. BB.. BB.."},
        {"right half", ImageType::Filled, FillMethod::Horizontal, 1, "..GG ..GG ..WW ..WW"},
        {"bottom half", ImageType::Filled, FillMethod::Vertical, 0, ".... .... BBWW BBWW"},
    };
    auto colour = [](char c) {
        switch (c) {
        case 'R':
            return Rgb{255, 0, 0};
        case 'G':
            return Rgb{0, 255, 0};
        case 'B':
            return Rgb{0, 0, 255};
        case 'W':
            return Rgb{255, 255, 255};
        }
        // The dots in the rows: nothing is drawn there and the black window shows.
        return Rgb{0, 0, 0};
    };
    // Set ahead of the loop, so the first case also shows that a Simple image ignores the fill
    // amount.
    image.SetFillAmount(0.5f);
    for (const Case& c : cases) {
        image.type = c.type;
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        const Screenshot& s = Frame();
        // Samples sit in the middle of each cell, clear of the borders between quarters. Rows
        // count from the top, so the height falls from 0.875 to 0.125. Each row takes five
        // characters with its space: row 2, column 1 is character 11, a B.
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                EXPECT_EQ(At(s, 0.125f + 0.25f * static_cast<float>(column),
                             0.875f - 0.25f * static_cast<float>(row)),
                          colour(c.rows[row * 5 + column]))
                    << c.what << ", row " << row << ", column " << column;
    }
}

TEST_F(UiRendererTest, ASpriteThatCannotBeReadWarnsOnceNamingItsFileAndDrawsTheColour) {
    // Gone is never written, Garbled has no PNG header and Huge has a header with sides of 16384:
    // three ways to fail that must look alike on screen.
    tw.WriteContent("Assets/Sprites/Garbled.png", "not a picture");
    tw.WriteContent("Assets/Sprites/Huge.png", test::PngHeader(16384, 16384));
    for (const char* name : {"Gone", "Garbled", "Huge"}) {
        SCOPED_TRACE(name);
        // Emptied for each name, so the count of one below belongs to this sprite alone, after
        // three frames that all wanted it.
        tw.log().Clear();
        Image& image = ShowImage(name, std::string(R"("color": "#ff0000", "sprite": ")") + name + "\"");
        Frame();
        Frame();
        const Screenshot& s = Frame();
        EXPECT_EQ(At(s, 0.5f, 0.5f), (Rgb{255, 0, 0}));
        EXPECT_EQ(At(s, 0.03f, 0.03f), (Rgb{255, 0, 0}));
        EXPECT_EQ(tw.log().Count(LogLevel::Warning), 1) << tw.log().Text();
        EXPECT_TRUE(tw.log().Contains("Assets/Sprites/" + std::string(name) + ".png", LogLevel::Warning))
            << tw.log().Text();
        // The next image takes the same place, so this one must not be drawn along with it.
        image.gameObject().SetActive(false);
    }
}

// Content read again from disk (edited under the running game) brings its pictures with it.
TEST_F(UiRendererTest, ASpriteIsReadAgainOnceTheContentIsReadAgain) {
    WriteSprite("Flag", [](int, int) -> Rgba { return {255, 0, 0, 255}; });
    ShowImage("Flagged", R"("sprite": "Flag")");
    EXPECT_EQ(At(Frame(), 0.5f, 0.5f), (Rgb{255, 0, 0}));
    // Same file, new pixels: the frame after this still shows red, so writing to disk is not
    // enough by itself.
    WriteSprite("Flag", [](int, int) -> Rgba { return {0, 0, 255, 255}; });
    EXPECT_EQ(At(Frame(), 0.5f, 0.5f), (Rgb{255, 0, 0})) << "kept while the content is";
    // The path is relative to the content folder, the one WriteSprite writes below.
    tw.content().Forget({"Assets/Sprites/Flag.png"});
    EXPECT_EQ(At(Frame(), 0.5f, 0.5f), (Rgb{0, 0, 255}));
}

TEST_F(UiRendererTest, ANoticeShowsAcrossTheTopOnARedBandItsLinesWrappedToTheWindow) {
    tw.Find("Hud")->SetActive(false);
    // Green and blue must be under 40, which keeps the light text, with green above 150, from
    // passing for the band.
    auto red = [](Rgb c) { return c.r > 100 && c.g < 40 && c.b < 40; };
    // The band's rows from the top down, and whether any of its pixels is light (the text).
    auto band = [&](const Screenshot& s, int& rows, bool& text) {
        rows = 0;
        text = false;
        // Walks down column 1 from the top row and stops at the first pixel that is not red, so
        // that column has to stay free of text for the count to be the band's height.
        for (int y = kHeight - 1; y >= 0 && red(PixelAt(s, 1, y)); --y, ++rows)
            for (int x = 0; x < kWidth; ++x) text = text || PixelAt(s, x, y).g > 150;
    };
    int rows = 0;
    bool text = false;
    // A count of 0 before any notice is set shows that the window's own top rows do not pass as
    // red.
    band(Frame(), rows, text);
    EXPECT_EQ(rows, 0) << "no notice, no band";
    display->ui().SetNotice("Scenes/Level.json at /objects/3/children/0/children/0/components/0/fields/"
                            "fieldOfView: expected a number, got the string \"wide\"\nThe scene plays on.");
    band(Frame(), rows, text);
    EXPECT_TRUE(text);
    // Far more than the window's width on one line: it takes four lines or more at 14 pixels.
    EXPECT_GT(rows, 4 * 14) << "wrapped";
    EXPECT_LT(rows, kHeight / 2);
    display->ui().SetNotice("");
    band(Frame(), rows, text);
    EXPECT_EQ(rows, 0);
}

} // namespace
