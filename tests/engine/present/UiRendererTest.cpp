#include "tests/engine/present/WindowFixture.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputWorld.h"
#include "engine/present/SyntheticEvents.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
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

class UiRendererTest : public engine::test::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(tw.LoadJson(kHud)) << tw.log().Text();
    }
    Rect RectOf(const char* name) { return tw.Find(name)->GetComponent<UIRect>()->ScreenRect(); }
    // Pixels inside the rect that are not black.
    static int Lit(const Screenshot& s, Rect r) {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
                Rgb c = PixelAt(s, x, y);
                n += c.r + c.g + c.b > 60;
            }
        return n;
    }
    void ClickAt(Vector2 at) {
        SyntheticEvents::Click(*display, at);
        Frame();
        Frame();
    }
    bool FlagUp() { return tw.Find("Flag") != nullptr; }
};

TEST_F(UiRendererTest, AButtonIsDrawnWhereItsRectSaysAndAClickThereRunsItsCalls) {
    Rect r = RectOf("Play");
    const Screenshot& s = Frame();
    Rgb inside = PixelAt(s, static_cast<int>(r.center().x), static_cast<int>(r.center().y));
    EXPECT_EQ(inside.r, 255);
    EXPECT_EQ(inside.g, 0);
    Rgb outside = PixelAt(s, static_cast<int>(r.xMax()) + 2, static_cast<int>(r.center().y));
    EXPECT_EQ(outside.r, 0);
    ClickAt({r.xMax() + 4, r.center().y});
    EXPECT_TRUE(FlagUp()) << "a click beside the button";
    ClickAt(r.center());
    EXPECT_FALSE(FlagUp());
}

TEST_F(UiRendererTest, AHiddenOrLockedButtonIsNotPressed) {
    Rect r = RectOf("Play");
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
    for (const Case& c : cases) {
        play.SetActive(c.active);
        button.interactable = c.interactable;
        group.blocksRaycasts = c.blocksRaycasts;
        ClickAt(r.center());
        EXPECT_TRUE(FlagUp()) << c.what;
    }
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
    EXPECT_GT(Lit(Frame(), title), 100);
    tw.Find("Hud")->GetComponent<CanvasGroup>()->SetAlpha(0);
    const Screenshot& s = Frame();
    EXPECT_EQ(Lit(s, title), 0);
    EXPECT_EQ(Lit(s, RectOf("Play")), 0);
}

TEST_F(UiRendererTest, ClosingTheWindowOrLosingFocusIsTold) {
    SyntheticEvents::Focus(*display, false);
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
    SyntheticEvents::Key(*display, SyntheticEvents::F1Key(), true);
    SyntheticEvents::Key(*display, SyntheticEvents::F1Key(), false);
    Frame();
    EXPECT_TRUE(display->overlayVisible());
    Frame();
}

// A label in the scene is drawn at its place, as tall as its size says at that distance, and not
// at all once it is behind the camera.
TEST_F(UiRendererTest, ATextLabelInTheSceneShowsWhereItStands) {
    ASSERT_TRUE(tw.LoadJson(R"({"objects": [
        {"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
         "components": [{"type": "Camera", "fields": {"backgroundColor": "#000000"}}]},
        {"name": "Sign", "transform": {"position": [2, 1, 0]},
         "components": [{"type": "TextLabel3D", "fields": {"text": "X2", "fontSize": 150}}]}]})"))
        << tw.log().Text();
    tw.Find("Hud")->SetActive(false);
    const Camera* cam = tw.Find("Cam")->GetComponent<Camera>();
    const Vector3 at = cam->WorldToScreenPoint({2, 1, 0});
    const Vector3 top = cam->WorldToScreenPoint({2, 2.5f, 0});
    const float h = top.y - at.y;
    const Rect around{at.x - h, at.y - h / 2, 2 * h, h}, beside{at.x - 4 * h, at.y - h / 2, 2 * h, h};
    const Screenshot& s = Frame();
    EXPECT_GT(Lit(s, around), h * h / 10);
    EXPECT_EQ(Lit(s, beside), 0);
    tw.Find("Sign")->transform().SetPosition({2, 1, -20});
    EXPECT_EQ(Lit(Frame(), around), 0) << "behind the camera";
}

} // namespace
