/*
 * Checks how pointer input finds its way to interface elements: which button a press reaches, when
 * it counts as a click and what is kept from the gestures. Each test loads the same two
 * overlapping buttons, and a button that is pressed switches its own flag object off, so the flags
 * show who got the click. Input is queued on the InputWorld and takes effect when the world is
 * stepped, so the order of queueing and stepping is part of each case. Positions are screen pixels
 * counted from the lower left.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/InputWorld.h"
#include "engine/input/TouchGestureDetector.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScreen.h"

using namespace engine;

namespace {

// Two overlapping buttons on the phone's screen (1080 × 1920): "Back" below, "Front" over it.
// Each switches its flag off when pressed.
constexpr const char* kButtons = R"({"objects": [
    {"name": "BackFlag", "id": "back"},
    {"name": "FrontFlag", "id": "front"},
    {"name": "Hud", "components": [{"type": "CanvasGroup"}], "children": [
      {"name": "Back", "components": [
        {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [100, 100], "sizeDelta": [400, 400]}},
        {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [{"target": {"ref": "#back"}, "method": "SetActive", "argument": false}]}}]},
      {"name": "Front", "components": [
        {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [300, 300], "sizeDelta": [400, 400]}},
        {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [{"target": {"ref": "#front"}, "method": "SetActive", "argument": false}]}}],
        "children": [{"name": "Caption", "components": [
          {"type": "UIRect", "fields": {"sizeDelta": [100, 50]}}, {"type": "Label", "fields": {"text": "Go"}}]}]}]}
]})";

// The move is queued ahead of the button, so the press lands at the given place. Press and release
// go into different frames, with a step between them, and the outcome is read after two more
// steps.
void PointerClick(test::TestWorld& tw, Vector2 at, Vector2 releaseAt) {
    InputWorld& input = InputWorld::For(tw.world());
    input.Queue(InputEvent::MouseMove(at));
    input.Queue(InputEvent::Mouse(0, true));
    tw.Step();
    input.Queue(InputEvent::MouseMove(releaseAt));
    input.Queue(InputEvent::Mouse(0, false));
    tw.Step(2);
}

struct UIPointerTest : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(tw.LoadJson(kButtons)) << tw.log().Text(); }
    InputWorld& input() { return InputWorld::For(tw.world()); }
    void MouseClick(Vector2 at, Vector2 releaseAt) { PointerClick(tw, at, releaseAt); }
    // Find does not return an inactive object, so a flag that was switched off reads as gone.
    bool Up(const char* flag) { return tw.Find(flag) != nullptr; }
    test::TestWorld tw;
};

// On both axes Back covers 100 to 500 and Front 300 to 700, so (400, 400) lies on both and (150,
// 150) on Back alone. The caption has no button of its own, and a press on it goes to Front, its
// parent. A press released at (900, 900), off the button, clicks nothing.
TEST_F(UIPointerTest, AClickPressesTheTopmostElementUnderIt) {
    struct Case {
        const char* what;
        Vector2 down, up;
        bool backUp, frontUp;
    } cases[] = {
        {"beside both", {50, 50}, {50, 50}, true, true},
        {"on the back only", {150, 150}, {150, 150}, false, true},
        {"where they overlap", {400, 400}, {400, 400}, true, false},
        {"on the front's caption", {500, 500}, {500, 500}, true, false},
        {"released off the button", {600, 600}, {900, 900}, true, true},
    };
    for (const Case& c : cases) {
        // A new world for each case, since a click leaves its flag off for good.
        test::TestWorld w;
        ASSERT_TRUE(w.LoadJson(kButtons));
        PointerClick(w, c.down, c.up);
        EXPECT_EQ(w.Find("BackFlag") != nullptr, c.backUp) << c.what;
        EXPECT_EQ(w.Find("FrontFlag") != nullptr, c.frontUp) << c.what;
    }
}

// A canvas lifts what it holds over elements of a lower order, wherever they are in the
// hierarchy: the back button, on a canvas, now lies over the front one, drawn and pressed.
TEST_F(UIPointerTest, ACanvasOfAHigherOrderLiesOverWhatComesLater) {
    GameObject* back = tw.Find("Back");
    Canvas* canvas = back->AddComponent<Canvas>();
    canvas->sortingOrder = 10;
    std::vector<UIRect*> order;
    // The list runs from the bottom to the top, so the last element is the one drawn over the
    // rest.
    UIScreen::InDrawOrder(tw.world(), order);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(&order.back()->gameObject(), back);
    MouseClick({400, 400}, {400, 400});
    EXPECT_FALSE(Up("BackFlag"));
    EXPECT_TRUE(Up("FrontFlag"));
    canvas->sortingOrder = -1;
    // The same vector is passed again, and the check on its first element holds only if the call
    // replaces the old contents.
    UIScreen::InDrawOrder(tw.world(), order);
    EXPECT_EQ(&order.front()->gameObject(), back) << "below even the elements under no canvas";
}

TEST_F(UIPointerTest, AMouseDragAlsoTouchingIsOnePress) {
    GameObject* back = tw.Find("Back");
    int clicks = 0;
    // Counts clicks directly, because the flag would look the same after one click or two.
    back->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    input().Queue(InputEvent::MouseMove({150, 150}));
    input().Queue(InputEvent::Mouse(0, true));
    // The touch comes in the same frame and at the same place as the mouse press, and both are
    // released together.
    input().Queue(InputEvent::TouchBegin(0, {150, 150}));
    tw.Step();
    input().Queue(InputEvent::Mouse(0, false));
    input().Queue(InputEvent::TouchEnd(0));
    tw.Step(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIPointerTest, TouchesThatStartOnTheHudLeaveTheGesturesAlone) {
    auto& gestures = TouchGestureDetector::Instance();
    // Stands in for game code that listens to gestures, counting the touches that get past the
    // interface.
    struct Counter : Component {
        int downs = 0, ups = 0;
        void Down(const Touch&) { ++downs; }
        void Up(const Touch&) { ++ups; }
    };
    auto* counter = tw.world().CreateGameObject("Counter")->AddComponent<Counter>();
    gestures.touchDown.Add(*counter, &Counter::Down);
    gestures.touchUp.Add(*counter, &Counter::Up);
    EXPECT_TRUE(UIScreen::IsPointerOverUI(tw.world(), {150, 150}));
    EXPECT_FALSE(UIScreen::IsPointerOverUI(tw.world(), {900, 1500}));
    // Both touches use finger 3, so ignoring the first must not carry over to the next touch of
    // the same finger.
    for (Vector2 at : {Vector2{150, 150}, Vector2{900, 1500}}) {
        input().Queue(InputEvent::TouchBegin(3, at));
        tw.Step();
        input().Queue(InputEvent::TouchEnd(3));
        tw.Step(2);
    }
    EXPECT_EQ(counter->downs, 1) << "only the touch off the HUD";
    // The release of the touch on the HUD is held back as well; otherwise there would be an up
    // without a down.
    EXPECT_EQ(counter->ups, 1);
    EXPECT_FALSE(Up("BackFlag")) << "the HUD got its own";
}

TEST_F(UIPointerTest, ClickByCodeByNameAndByPointerAgreeOnLetThroughPresses) {
    // The group sits on the parent of both buttons and lets presses through for all it holds.
    // Clicking from code has to refuse just as the pointer does, or the two would disagree on what
    // can be pressed.
    tw.Find("Hud")->GetComponent<CanvasGroup>()->blocksRaycasts = false;
    Button* back = tw.Find("Back")->GetComponent<Button>();
    EXPECT_FALSE(back->CanBePressed());
    EXPECT_FALSE(back->Click());
    EXPECT_FALSE(UI::Click("Back"));
    MouseClick({150, 150}, {150, 150});
    EXPECT_TRUE(Up("BackFlag"));
    EXPECT_FALSE(UIScreen::IsPointerOverUI(tw.world(), {150, 150}));
}

TEST_F(UIPointerTest, LayoutsScaleWithTheScreenFromThePhoneTheyAreAuthoredFor) {
    UIRect* front = tw.Find("Front")->GetComponent<UIRect>();
    EXPECT_EQ(front->ScreenRect(), Rect(300, 300, 400, 400));
    Screen::SetResolution(540, 960);
    // 540 is half the authored width of 1080, so 300 becomes 150 and a size of 400 becomes 200.
    EXPECT_FLOAT_EQ(front->canvasScale(), 0.5f);
    EXPECT_EQ(front->ScreenRect(), Rect(150, 150, 200, 200));
    // Pointer positions are not scaled. In the authored layout (200, 200) lies on Back alone, so
    // hitting Front shows that presses are tested against the scaled rectangles.
    MouseClick({200, 200}, {200, 200});
    EXPECT_FALSE(Up("FrontFlag"));
}

} // namespace
