/*
 * Checks what game code reads from Input and VirtualInput, frame by frame, and which input scripts
 * are accepted. The usual pattern is that Watch places a Probe with a query, InputSimulator queues
 * events, the world steps and the Probe's list of frames is compared. A queued event is first read
 * in the next step, and the first step is frame 1. The later tests parse scripts from JSON and
 * match their error texts, including the limits on fingers, events, screen sizes and time steps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSimulator.h"
#include "engine/input/InputWorld.h"
#include "engine/input/VirtualInput.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {

// Samples a query in Update, where game code reads input, and records the frames it was true.
struct Probe : Component {
    // Set only after the component has been added, so Update tests it before calling it.
    std::function<bool()> query;
    std::vector<int64_t> frames;
    void Update() override {
        if (query && query()) frames.push_back(Time::frameCount());
    }
};

struct InputFixture : ::testing::Test {
    // 0.1 s a frame is what the axis values and the times in the scripts below are worked out
    // from.
    test::TestWorld tw{0.1};
    // Refers to the world above, so it has to be declared after it.
    InputSimulator input{tw.world()};

    // The world owns the probe; the pointer is good for as long as that world lives. The probe
    // lands in the world that is current at the time of the call.
    Probe* Watch(std::function<bool()> query) {
        auto* p = GameObject::Create("Probe")->AddComponent<Probe>();
        p->query = std::move(query);
        return p;
    }
};

using Frames = std::vector<int64_t>;

TEST_F(InputFixture, DownAndUpHoldForExactlyOneFrame) {
    struct Case {
        const char* name;
        // Presses when the flag is true and releases when it is false, so one sequence of steps
        // serves each kind of input.
        std::function<void(InputSimulator&, bool)> set;
        std::function<bool()> held, down, up;
    } cases[] = {
        {"key",
         [](InputSimulator& s, bool d) { d ? s.PressKey(KeyCode::Space) : s.ReleaseKey(KeyCode::Space); },
         [] { return Input::GetKey(KeyCode::Space); }, [] { return Input::GetKeyDown(KeyCode::Space); },
         [] { return Input::GetKeyUp(KeyCode::Space); }},
        {"button through its key",
         [](InputSimulator& s, bool d) { d ? s.PressKey(KeyCode::Space) : s.ReleaseKey(KeyCode::Space); },
         [] { return Input::GetButton("Jump"); }, [] { return Input::GetButtonDown("Jump"); },
         [] { return Input::GetButtonUp("Jump"); }},
        {"button pressed directly",
         [](InputSimulator& s, bool d) { d ? s.PressButton("Fire1") : s.ReleaseButton("Fire1"); },
         [] { return Input::GetButton("Fire1"); }, [] { return Input::GetButtonDown("Fire1"); },
         [] { return Input::GetButtonUp("Fire1"); }},
        {"mouse button", [](InputSimulator& s, bool d) { d ? s.PressMouse(0) : s.ReleaseMouse(0); },
         [] { return Input::GetMouseButton(0); }, [] { return Input::GetMouseButtonDown(0); },
         [] { return Input::GetMouseButtonUp(0); }},
        {"mouse button as Fire1", [](InputSimulator& s, bool d) { d ? s.PressMouse(0) : s.ReleaseMouse(0); },
         [] { return Input::GetButton("Fire1"); }, [] { return Input::GetButtonDown("Fire1"); },
         [] { return Input::GetButtonUp("Fire1"); }},
        {"virtual key",
         [](InputSimulator&, bool d) {
             // Goes through the static VirtualInput calls, which take no simulator and act on the
             // current world.
             d ? VirtualInput::PressKey(KeyCode::Escape) : VirtualInput::ReleaseKey(KeyCode::Escape);
         },
         [] { return VirtualInput::GetKey(KeyCode::Escape); },
         [] { return VirtualInput::GetKeyDown(KeyCode::Escape); },
         [] { return VirtualInput::GetKeyUp(KeyCode::Escape); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a world of its own, so its frames count from 1 and no key stays down from
        // the case before. It has to exist before Watch is called, so that the probes are created
        // in it.
        test::TestWorld w{0.1};
        InputSimulator sim{w.world()};
        auto* held = Watch(c.held);
        auto* down = Watch(c.down);
        auto* up = Watch(c.up);
        c.set(sim, true);
        w.Step(3); // frames 1-3 held
        // Queued after frame 3 and read in frame 4, where held is already false and up is true for
        // that one frame.
        c.set(sim, false);
        w.Step(3); // released on frame 4
        EXPECT_EQ(held->frames, (Frames{1, 2, 3}));
        EXPECT_EQ(down->frames, (Frames{1}));
        EXPECT_EQ(up->frames, (Frames{4}));

        // A press and a release in one frame still show as a one-frame press.
        held->frames.clear(), down->frames.clear(), up->frames.clear();
        c.set(sim, true);
        // Queued together with the press, yet held back a frame: the game reads down and held in
        // frame 7 and up in frame 8. Without the delay a quick tap would never show as held.
        c.set(sim, false);
        w.Step(3); // frames 7-9
        EXPECT_EQ(held->frames, (Frames{7}));
        EXPECT_EQ(down->frames, (Frames{7}));
        EXPECT_EQ(up->frames, (Frames{8}));
    }
}

TEST_F(InputFixture, BackKeyReachesTheVirtualLayer) {
    auto* back = Watch([] { return VirtualInput::GetKeyDown(KeyCode::Escape); });
    input.PressKey(KeyCode::Escape);
    tw.Step(2);
    input.ReleaseKey(KeyCode::Escape);
    tw.Step();
    // The real key was let go in frame 3, so this counts as a new press in frame 4. The query sees
    // real and virtual presses of Escape alike.
    VirtualInput::PressKey(KeyCode::Escape);
    tw.Step(2);
    EXPECT_EQ(back->frames, (Frames{1, 4}));
}

TEST_F(InputFixture, KeyboardAxesEaseWhileRawAxesJump) {
    // Sensitivity and gravity 3 per second: at 0.1 s a frame the axis moves by 0.3 a frame.
    struct Step {
        std::function<void(InputSimulator&)> act;
        // axis is the eased value and raw the target it moves to. After 0.9 the axis stops at 1
        // instead of reaching 1.2, and a release takes it down by 0.3 to 0.7. A value set directly
        // shows at once in both. Setting it to 0 hands the axis back to the keys, where A is still
        // down and the easing starts from 0 again, giving -0.3.
        float axis, raw;
    } steps[] = {
        {[](InputSimulator& s) { s.PressKey(KeyCode::RightArrow); }, 0.3f, 1},
        {nullptr, 0.6f, 1},
        {nullptr, 0.9f, 1},
        {nullptr, 1, 1},
        {[](InputSimulator& s) { s.ReleaseKey(KeyCode::RightArrow); }, 0.7f, 0},
        // Reversing snaps through 0 first.
        {[](InputSimulator& s) { s.PressKey(KeyCode::A); }, -0.3f, -1},
        {[](InputSimulator& s) { s.SetAxis("Horizontal", 0.25f); }, 0.25f, 0.25f},
        {[](InputSimulator& s) { s.SetAxis("Horizontal", 0); }, -0.3f, -1},
    };
    int i = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(i++);
        if (s.act) s.act(input);
        // One step for each row, and each row goes on from the value the last one left, so rows
        // cannot be reordered or taken out alone.
        tw.Step();
        EXPECT_NEAR(Input::GetAxis("Horizontal"), s.axis, 1e-5f);
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), s.raw);
    }
}

TEST_F(InputFixture, UnknownNamesReadZeroWithOneWarningEach) {
    // Asked three times, but the log may name each unknown axis or button only once, since game
    // code asks on each frame.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Input::GetAxis("Horizontall"), 0);
        EXPECT_FALSE(Input::GetButtonDown("Fire9"));
    }
    EXPECT_EQ(tw.log().Count("no axis named 'Horizontall'"), 1);
    EXPECT_EQ(tw.log().Count("no button named 'Fire9'"), 1);
    // With no touch on the screen the index is out of range, and the answer is a touch marked
    // Canceled.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(InputFixture, TouchPhasesFollowTheFinger) {
    input.BeginTouch(3, {10, 20});
    input.MoveTouch(3, {15, 20}); // waits for the frame after the touch began
    std::vector<std::pair<TouchPhase, float>> seen;
    for (int f = 0; f < 4; ++f) {
        // Queued before the fourth step. The lifted finger is still counted in that frame, with
        // phase Ended, and is gone in the next.
        if (f == 3) input.EndTouch(3);
        tw.Step();
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
        seen.emplace_back(Input::GetTouch(0).phase, Input::GetTouch(0).deltaPosition.x);
    }
    // The move from x 10 to 15 shows as a delta of 5 in the second frame only; the frame after it
    // has nothing new and reads Stationary.
    EXPECT_EQ(seen, (std::vector<std::pair<TouchPhase, float>>{{TouchPhase::Began, 0},
                                                               {TouchPhase::Moved, 5},
                                                               {TouchPhase::Stationary, 0},
                                                               {TouchPhase::Ended, 0}}));
    // Keeps the place where the finger landed, although the touch has since moved to x 15.
    EXPECT_EQ(Input::GetTouch(0).rawPosition, (Vector2{10, 20}));
    tw.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputFixture, ScriptFromContentPlaysFrameAndTimeStampedEvents) {
    // Mixes events stamped by frame with events stamped by time, and writes a position both as an
    // array and as an object.
    tw.WriteContent("Assets/Input/Tap.json", R"({"type": "InputScript", "fields": {"events": [
        {"frame": 0, "action": "PressKey", "key": "Space"},
        {"frame": 2, "action": "ReleaseKey", "key": "Space"},
        {"time": 0.3, "action": "BeginTouch", "finger": 0, "position": [100, 50]},
        {"time": 0.5, "action": "MoveTouch", "finger": 0, "position": {"x": 130, "y": 50}},
        {"frame": 6, "action": "EndTouch", "finger": 0},
        {"frame": 7, "action": "SetAxis", "name": "Vertical", "value": -0.5}
    ]}})");
    // The name leaves out the Assets folder and the file extension.
    auto script = Resources::LoadAsset<InputScript>("Input/Tap");
    ASSERT_TRUE(script) << tw.log().Text();
    auto* jump = Watch([] { return Input::GetButton("Jump"); });
    auto* touching =
        Watch([] { return Input::touchCount() > 0 && Input::GetTouch(0).phase != TouchPhase::Ended; });
    auto* moved =
        Watch([] { return Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Moved; });
    tw.Step(); // frame 1: nothing plays before the script does
    input.Play(script);
    // Script frame n is world frame n + 2. Space is down from script frame 0 until 2, so Jump
    // reads true in 2 and 3. At 0.1 s a frame, the touch at 0.3 s is script frame 3 and world
    // frame 5, and the move at 0.5 s is world frame 7. The finger lifts in world frame 8, which
    // the touching query leaves out because the phase is Ended.
    tw.Step(9); // script frames 0..8 are world frames 2..10
    EXPECT_EQ(jump->frames, (Frames{2, 3}));
    EXPECT_EQ(touching->frames, (Frames{5, 6, 7}));
    EXPECT_EQ(moved->frames, (Frames{7}));
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), -0.5f);
    // The last event is at script frame 7, and once it has been played the script no longer counts
    // as playing.
    EXPECT_FALSE(tw.world().GetSystem<InputWorld>()->isPlayingScript());
}

TEST_F(InputFixture, BadScriptsNameTheEventAndTheProblem) {
    struct Case {
        const char* json;
        // A part of the expected message; the rest of the text may change without breaking the
        // test.
        const char* error;
    } cases[] = {
        {R"([{"action": "PressKey", "key": "Space"}])", "needs a \"frame\" or a \"time\""},
        {R"([{"frame": 1, "time": 2, "action": "PressKey", "key": "Space"}])", "not both"},
        {R"([{"frame": 1, "action": "PressKey", "key": "Spacebar"}])", "unknown value \"Spacebar\""},
        {R"([{"frame": 1, "action": "PressKey"}])", "'key' must name a key"},
        {R"([{"frame": 1, "action": "Jump"}])", "unknown value \"Jump\""},
        {R"({"events": [{"frame": 0, "action": "SetAxis", "value": 1}]})", "'name' must name an axis"},
        {R"({"evnts": []})", "unknown field 'evnts'"},
        {R"([{"frame": 1, "action": "PressMouse", "button": 4}])", "'button' must be 0, 1 or 2"},
        {R"([{"frame": 1,)", "not valid JSON"},
        {R"([{"frame": 1, "frame": 2, "action": "PressKey", "key": "Escape"}])",
         "Drag.json at /0/frame: the member 'frame' is given twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::vector<ContentError> errors;
        // A script with a fault is refused whole: no script comes back, and the first error has to
        // name both the problem and the file.
        EXPECT_EQ(InputScript::Parse(c.json, "Drag.json", errors), nullptr);
        ASSERT_FALSE(errors.empty());
        std::string text = errors[0].ToString();
        EXPECT_NE(text.find(c.error), std::string::npos) << text;
        EXPECT_NE(text.find("Drag.json"), std::string::npos) << text;
    }
    // The counterpart to the cases above: a bare array of events, without an object around it, is
    // a complete script.
    std::vector<ContentError> errors;
    auto ok =
        InputScript::Parse(R"([{"frame": 1, "action": "PressKey", "key": "Escape"}])", "Ok.json", errors);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->events[0].key, KeyCode::Escape);
}

// Events as a script's JSON: `count` copies of `event` (a JSON object's members), each "%d" in it
// standing for the copy's number.
std::string Events(int count, const std::string& event) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        std::string one = event;
        // Replaces one mark at a time until none is left. A number never contains the mark, so the
        // loop ends.
        for (size_t at; (at = one.find("%d")) != std::string::npos;) one.replace(at, 2, std::to_string(i));
        // Puts braces around each copy and commas between them, but no square brackets: two copies
        // of X give {X}, {X}. The caller adds the brackets and can append further events.
        out += (out.empty() ? "{" : ", {") + one + "}";
    }
    return out;
}

TEST_F(InputFixture, AScriptPastWhatAPlayerCanSendIsRefusedWithItsFrame) {
    // Fingers 0 to 9 land in frame 2 and stay down, which is as many as a script may have on the
    // screen.
    const std::string fingers10 = Events(10, R"("frame": 2, "action": "BeginTouch", "finger": %d)");
    // A finger that lands and lifts in frame 4.
    auto tap = [](const std::string& finger) {
        // Holds the inner closing and opening braces itself, so that one copy made by Events
        // becomes two events.
        return R"("frame": 4, "action": "BeginTouch", "finger": )" + finger +
               R"(}, {"frame": 4, "action": "EndTouch", "finger": )" + finger;
    };
    // Each limit is tried from both sides. A lifted finger still counts until its frame is over,
    // so another may land in frame 6 but not in frame 5. The same finger counts once however often
    // it lands: 2000 taps are 4000 events, still under 4096. With eleven different fingers
    // tapping, the eleventh lands at index 20, after ten pairs. Positions in messages count from
    // 0, so the 4097th event is /events/4096.
    struct Case {
        const char* name;
        std::string json;
        const char* error; // empty: the script is taken
    } cases[] = {
        {"ten fingers", "[" + fingers10 + "]", ""},
        {"eleven fingers", "[" + Events(11, R"("frame": 3, "action": "BeginTouch", "finger": %d)") + "]",
         "Many.json at /events/10: frame 3 has more than 10 fingers on the screen"},
        {"an eleventh finger while ten are down",
         "[" + fingers10 + R"(, {"frame": 9, "action": "BeginTouch", "finger": 99}])",
         "at /events/10: frame 9 has more than 10 fingers"},
        {"one lifted as another lands in its frame",
         "[" + fingers10 + R"(, {"frame": 5, "action": "EndTouch", "finger": 0},
                              {"frame": 5, "action": "BeginTouch", "finger": 10}])",
         "at /events/11: frame 5 has more than 10 fingers"},
        {"one lands the frame after another lifted",
         "[" + fingers10 + R"(, {"frame": 5, "action": "EndTouch", "finger": 0},
                              {"frame": 6, "action": "BeginTouch", "finger": 10}])",
         ""},
        {"the same finger landing and lifting all frame long", "[" + Events(2000, tap("0")) + "]", ""},
        {"fingers landing and lifting one after another in a frame", "[" + Events(11, tap("%d")) + "]",
         "at /events/20: frame 4 has more than 10 fingers"},
        {"a frame's worth of presses",
         "[" + Events(4096, R"("frame": 7, "action": "PressButton", "name": "Fire")") + "]", ""},
        {"one press too many",
         "[" + Events(4097, R"("frame": 7, "action": "PressButton", "name": "Fire")") + "]",
         "at /events/4096: frame 7 holds more than 4096 events"},
        {"one press too many by time",
         "[" + Events(4097, R"("time": 0.5, "action": "PressKey", "key": "Space")") + "]",
         "at /events/4096: the frame at 0.5 s holds more than 4096 events"},
        {"a screen of a few atoms", R"({"screen": [1e-38, 1e-38], "events": []})",
         "Many.json at /screen: a screen of 1e-38 x 1e-38 pixels is not a screen"},
        {"a screen with no height", R"({"screen": [1080, 0], "events": []})", "at /screen: "},
        {"a screen wider than any", R"({"screen": [1e9, 1920], "events": []})", "at /screen: "},
        {"a phone's screen", R"({"screen": [1080, 1920], "events": []})", ""},
        {"a pointer out past any screen",
         R"({"screen": [16384, 1], "events": [{"frame": 1, "action": "MoveMouse", "position": [5, 1e38]}]})",
         "at /events/0: MoveMouse: 'position' is more than a million pixels off the screen"},
        {"a frame that took less than no time", R"({"events": [], "steps": [0.016, -0.016]})",
         "at /steps/1: a frame's time step is 0 to 86400 seconds"},
        {"a frame after a night's pause", R"({"events": [], "steps": [0.016, 28800.5]})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ContentError> errors;
        auto script = InputScript::Parse(c.json, "Many.json", errors);
        if (!*c.error) {
            EXPECT_TRUE(script) << (errors.empty() ? "" : errors[0].ToString());
            // An accepted script has no error to compare, so the checks below are for refused
            // ones.
            continue;
        }
        EXPECT_EQ(script, nullptr);
        // One broken limit gives one message, not one for each event past it.
        ASSERT_EQ(errors.size(), 1u) << "said once";
        EXPECT_NE(errors[0].ToString().find(c.error), std::string::npos) << errors[0].ToString();
    }
}

TEST_F(InputFixture, RunsInRealTimeWhileGameTimeStandsStill) {
    // Stops game time only; frames are still counted and the probe's Update still runs.
    Time::SetTimeScale(0);
    auto* down = Watch([] { return Input::GetKeyDown(KeyCode::RightArrow); });
    input.PressKey(KeyCode::RightArrow);
    tw.Step(2);
    EXPECT_EQ(down->frames, (Frames{1})) << "a pause menu still hears its keys";
    // Two frames of 0.1 s at 3 per second make 0.6, although no game time has passed.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.6f, 1e-5f) << "keyboard axes ease in real time";
}

// Uses no fixture, because the fixture would create a world. The calls have to give their resting
// values when there is none to ask.
TEST(InputWithoutAWorld, ReadsAsReleased) {
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_EQ(Input::touchCount(), 0);
}

} // namespace
