/*
 * Drives touch and mouse input through an InputSimulator and checks what the gesture events and
 * the virtual joystick make of it. Simulated input is set first and seen in the next Step, so the
 * tests alternate between the two. GestureLog writes each event with its frame number, so one list
 * proves both the order and the frame of the events. The joystick tests read the result through
 * VirtualInput as well as from the stick itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputSimulator.h"
#include "engine/input/TouchGestureDetector.h"
#include "engine/input/VirtualInput.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {

// Subscribes the way game components do and writes down "frame event finger x".
struct GestureLog : Component {
    std::vector<std::string> lines;
    void Note(const char* what, int finger, Vector2 p) {
        // Only x is written, cut to a whole number: finger 0 held at {140, 0} in frame 3 gives "3
        // held 0 140".
        lines.push_back(std::to_string(Time::frameCount()) + " " + what + " " + std::to_string(finger) + " " +
                        std::to_string(static_cast<int>(p.x)));
    }
    void TouchDown(const Touch& t) { Note("down", t.fingerId, t.position); }
    void TouchHeld(const Touch& t) { Note("held", t.fingerId, t.position); }
    void TouchUp(const Touch& t) { Note("up", t.fingerId, t.position); }
    void OnEnable() override {
        auto& g = TouchGestureDetector::Instance();
        g.touchDown.Add(*this, &GestureLog::TouchDown);
        g.touchHeld.Add(*this, &GestureLog::TouchHeld);
        g.touchUp.Add(*this, &GestureLog::TouchUp);
        // A mouse event carries no finger id, so -1 stands in its column.
        g.mouseDown.Add(*this, [this](Vector2 p) { Note("mouseDown", -1, p); });
        g.mouseHeld.Add(*this, [this](Vector2 p) { Note("mouseHeld", -1, p); });
    }
    void OnDisable() override {
        // Find may give null, in which case there is nothing to unsubscribe from.
        if (auto* g = TouchGestureDetector::Find()) g->RemoveAll(*this);
    }
};

using Lines = std::vector<std::string>;

struct GestureFixture : ::testing::Test {
    test::TestWorld tw{0.1};
    // Built from tw.world(), so it has to stay declared after tw.
    InputSimulator input{tw.world()};
};

TEST_F(GestureFixture, TouchThatBeginsIsHeldAndEndsRaisesEachEventOnItsFrames) {
    auto* log = GameObject::Create("Log")->AddComponent<GestureLog>();
    input.BeginTouch(0, {100, 0});
    tw.Step(2); // 1 down, 2 held
    input.MoveTouch(0, {140, 0});
    input.BeginTouch(1, {500, 0});
    tw.Step(); // 3 held at 140, finger 1 down
    input.EndTouch(0);
    input.EndTouch(1);
    tw.Step(2); // 4 up for both, 5 nothing
    // A finger raises one event a frame: no held in the frame where it lands or lifts. The up
    // event reports the last position, 140.
    EXPECT_EQ(log->lines, (Lines{"1 down 0 100", "2 held 0 100", "3 held 0 140", "3 down 1 500", "4 up 0 140",
                                 "4 up 1 500"}));
}

TEST_F(GestureFixture, MouseEventsOnlyWhileNoFingerIsDown) {
    auto* log = GameObject::Create("Log")->AddComponent<GestureLog>();
    input.PressMouse(0, {30, 0});
    tw.Step(2); // 1 mouseDown, 2 mouseHeld
    input.BeginTouch(0, {70, 0});
    tw.Step(); // 3 a finger: touch events only
    input.EndTouch(0);
    // The button has been down since frame 1, so frame 5 goes on with mouseHeld at the new
    // position and raises no second mouseDown. Frame 4, where the finger lifts, still gives no
    // mouse event.
    input.MoveMouse({50, 0});
    tw.Step(2); // 4 touch up, 5 mouse held again
    input.ReleaseMouse(0);
    tw.Step(2);
    EXPECT_EQ(log->lines, (Lines{"1 mouseDown -1 30", "2 mouseHeld -1 30", "3 down 0 70", "4 up 0 70",
                                 "5 mouseHeld -1 50"}));
}

// Never unsubscribes: its handler must be dropped with it.
struct Forgetful : Component {
    int heard = 0;
    void Start() override {
        TouchGestureDetector::Instance().touchDown.Add(*this, [this](const Touch&) { ++heard; });
    }
};

TEST_F(GestureFixture, DisabledOrDestroyedSubscribersHearNothing) {
    auto* log = GameObject::Create("Log")->AddComponent<GestureLog>();
    auto* gone = GameObject::Create("Gone")->AddComponent<Forgetful>();
    // Forgetful subscribes in Start, which needs a step, while GestureLog did so in OnEnable. Only
    // after this step are there two handlers.
    tw.Step();
    auto& detector = TouchGestureDetector::Instance();
    EXPECT_EQ(detector.touchDown.count(), 2u);
    log->SetEnabled(false);
    // Destroyed at once, so the count can be checked without another step. One handler left
    // through RemoveAll in OnDisable, the other because its component is gone.
    tw.world().DestroyImmediate(&gone->gameObject());
    EXPECT_EQ(detector.touchDown.count(), 0u);
    input.BeginTouch(0, {1, 0});
    tw.Step();
    log->SetEnabled(true);
    input.EndTouch(0);
    tw.Step();
    // The touch landed in frame 2 while the log was disabled, so only the up event of frame 3 is
    // heard.
    EXPECT_EQ(log->lines, (Lines{"3 up 0 1"}));
    EXPECT_EQ(tw.world().FindObjectsOfType<TouchGestureDetector>().size(), 1u);
}

struct StickFixture : GestureFixture {
    VirtualJoystick* stick = GameObject::Create("Stick")->AddComponent<VirtualJoystick>();
    Vector2 Axes() const { return {VirtualInput::GetAxis("Horizontal"), VirtualInput::GetAxis("Vertical")}; }
};

TEST_F(StickFixture, DragFromTheCentreSetsTheAxesAndReleaseRecentres) {
    stick->radius = 100;
    struct Step {
        const char* what;
        std::function<void(InputSimulator&)> act;
        Vector2 axes;
    } steps[] = {
        {"touch lands: the centre",
         [](InputSimulator& s) {
             // The point where the finger lands becomes the centre, so the axes start at zero
             // wherever that is.
             s.BeginTouch(2, {200, 200});
         },
         {0, 0}},
        {"half right",
         [](InputSimulator& s) {
             // 50 to the right over a radius of 100 gives 0.5.
             s.MoveTouch(2, {250, 200});
         },
         {0.5f, 0}},
        {"far up: clamped to the rim",
         [](InputSimulator& s) {
             // 300 up is beyond the radius of 100, so the offset is shortened to length 1 and
             // keeps its direction.
             s.MoveTouch(2, {200, 500});
         },
         {0, 1}},
        {"diagonal",
         [](InputSimulator& s) {
             // The offset from the centre is {-60, -80}, whose length is exactly 100, so dividing
             // by the radius gives {-0.6, -0.8} with nothing to clamp.
             s.MoveTouch(2, {140, 120});
         },
         {-0.6f, -0.8f}},
        {"another finger does not steal it",
         [](InputSimulator& s) {
             s.BeginTouch(5, {900, 900});
         },
         {-0.6f, -0.8f}},
        {"release", [](InputSimulator& s) { s.EndTouch(2); }, {0, 0}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.act(input);
        tw.Step();
        EXPECT_NEAR(Axes().x, s.axes.x, 1e-5f);
        EXPECT_NEAR(Axes().y, s.axes.y, 1e-5f);
    }
    EXPECT_FALSE(stick->isDragging());
    EXPECT_EQ(stick->handlePosition(), stick->center);
}

TEST_F(StickFixture, FixedCentreRegionAndMouse) {
    // With a fixed centre the axes are measured from center and not from where the press lands.
    stick->dynamicCenter = false;
    stick->center = {100, 100};
    stick->radius = 50;
    stick->regionMin = {0, 0};
    stick->regionMax = {200, 200};
    input.BeginTouch(0, {300, 100}); // outside the region
    tw.Step();
    EXPECT_FALSE(stick->isDragging());
    input.EndTouch(0);
    tw.Step();
    // Inside the region and 25 right of the centre: 25 / 50 = 0.5. The mouse drives the stick just
    // as a finger does.
    input.PressMouse(0, {125, 100});
    tw.Step();
    EXPECT_NEAR(Axes().x, 0.5f, 1e-5f);
    EXPECT_EQ(stick->handlePosition(), (Vector2{125, 100}));
    input.ReleaseMouse(0);
    tw.Step();
    EXPECT_EQ(Axes(), (Vector2{0, 0}));
}

TEST_F(StickFixture, VirtualAxisAddsToTheKeyboardWithinOneAndDisablingZeroesIt) {
    input.BeginTouch(0, {0, 0});
    tw.Step();
    input.MoveTouch(0, {100, 0});
    input.SetAxis("Horizontal", 0.5f);
    tw.Step();
    // The joystick's share and the keyboard's 0.5 are added and the sum is cut to 1.
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 1);
    stick->SetEnabled(false);
    // Read without a step in between: disabling clears the joystick's share at once and leaves the
    // keyboard's.
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0.5f);
    VirtualInput::SetAxis("Steer", -2);
    // A value set from code is held to the same limits, so -2 reads back as -1.
    EXPECT_EQ(VirtualInput::GetAxis("Steer"), -1);
}

} // namespace
