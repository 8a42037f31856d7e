/*
 * Records a player's input, plays it back in a fresh world and checks that game code reads and
 * does the same. Play runs twelve frames and returns what a component read together with the
 * recording; WalkOn returns a hash of the final world, which also depends on how long each frame
 * was. Recordings travel as JSON through InputScript::Parse, so writing and reading the format are
 * tested along the way. A replay is recorded too, and its recording must equal the one it came
 * from.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSimulator.h"
#include "engine/input/InputWorld.h"
#include "engine/reflect/StateHash.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {

// Writes down, frame by frame, what game code reads of the input.
struct InputLog : Component {
    // One line per update, opened by the frame number, so comparing two runs compares both what
    // was read and when.
    std::vector<std::string> frames;
    void Update() override {
        std::string f = std::to_string(Time::frameCount()) + ":";
        if (Input::GetKey(KeyCode::Space)) f += " space";
        if (Input::GetKeyDown(KeyCode::Space)) f += " space-down";
        if (Input::GetMouseButtonDown(0)) f += " click";
        if (Input::GetButton("Jump")) f += " jump";
        Vector3 m = Input::mousePosition();
        f += " mouse " + std::to_string(m.x) + "," + std::to_string(m.y);
        for (int i = 0; i < Input::touchCount(); ++i)
            f += " touch" + std::to_string(Input::GetTouch(i).fingerId);
        f += " h " + std::to_string(Input::GetAxis("Horizontal"));
        frames.push_back(f);
    }
};

struct Session {
    std::vector<std::string> seen;
    std::string recording;
};

// The scene plays a script of its own and an on-screen control sets a virtual axis; `device`
// queues what a player does, frame by frame.
Session Play(const std::function<void(InputSimulator&, int frame)>& device,
             std::shared_ptr<InputScript> replay = nullptr) {
    test::TestWorld tw;
    InputSimulator input(tw.world());
    InputWorld& world = input.manager();
    // Recording runs during a replay as well, which lets a test compare the two recordings.
    world.StartRecording();
    if (replay) world.Replay(replay);
    auto* log = GameObject::Create("Log")->AddComponent<InputLog>();
    auto own = std::make_shared<InputScript>();
    // Belongs to the scene, which makes it anew in each run. If it were recorded, a replay would
    // press the key twice.
    own->At(3).PressKey(KeyCode::RightArrow).At(6).ReleaseKey(KeyCode::RightArrow);
    world.Play(own);
    for (int frame = 0; frame < 12; ++frame) {
        // Called before the step, so what it queues in turn n is read in the step that follows and
        // recorded as frame n.
        device(input, frame);
        if (frame == 4) {
            InputEvent e = InputEvent::Axis("Horizontal", 0.5f);
            // Marks the event as coming from an on-screen control and not from a device, which
            // keeps it out of the recording.
            e.isVirtual = true;
            world.Queue(e);
        }
        tw.Step();
    }
    // The log component goes away with the world at the end of this function, so its lines are
    // copied out first.
    return {log->frames, world.recording().ToJson()};
}

void Player(InputSimulator& s, int frame) {
    switch (frame) {
    case 1:
        s.MoveMouse({120.25f, 300.5f});
        s.PressMouse(0);
        break;
    case 2:
        s.ReleaseMouse(0);
        s.PressKey(KeyCode::Space);
        s.ReleaseKey(KeyCode::Space); // the release waits a frame
        break;
    case 5:
        s.BeginTouch(1, {10, 20});
        break;
    case 7:
        // The touch is moved and lifted in the same frame, and the recording has to keep both
        // events in this order.
        s.MoveTouch(1, {30, 20});
        s.EndTouch(1);
        break;
    default:
        break;
    }
}

TEST(InputRecording, KeepsTheDevicesEventsAtTheirFramesAndNothingTheSceneMakesItself) {
    Session run = Play(Player);
    std::vector<ContentError> errors;
    auto script = InputScript::Parse(run.recording, "recording.json", errors);
    ASSERT_TRUE(script) << (errors.empty() ? "" : errors[0].ToString());
    std::vector<std::string> got;
    for (const InputEvent& e : script->events)
        got.push_back(std::to_string(e.frame) + " " + InputActionName(e.action));
    // The release of Space stands at frame 2, where it was queued, although the game reads it a
    // frame later. Neither the scene's RightArrow nor its virtual axis is in the list.
    EXPECT_EQ(got, (std::vector<std::string>{"1 MoveMouse", "1 PressMouse", "2 ReleaseMouse", "2 PressKey",
                                             "2 ReleaseKey", "5 BeginTouch", "7 MoveTouch", "7 EndTouch"}));
    EXPECT_EQ(script->events[0].position, (Vector2{120.25f, 300.5f}));
    EXPECT_EQ(script->events[3].key, KeyCode::Space);
    EXPECT_EQ(script->events[5].finger, 1);
}

TEST(InputRecording, AReplayPlaysTheSameFramesAndRecordsTheSameEvents) {
    Session original = Play(Player);
    std::vector<ContentError> errors;
    auto script = InputScript::Parse(original.recording, "recording.json", errors);
    ASSERT_TRUE(script);
    // The device does nothing here, so the player's events can only come from the replay, while
    // the scene's script and control run again by themselves.
    Session replayed = Play([](InputSimulator&, int) {}, script);
    EXPECT_EQ(replayed.seen, original.seen);
    EXPECT_EQ(replayed.recording, original.recording);
    // Without a player the game must read something else; otherwise the equality above would prove
    // nothing.
    Session idle = Play([](InputSimulator&, int) {});
    EXPECT_NE(idle.seen, original.seen) << "the player's events show in what the game reads";
}

TEST(InputRecording, PointerPositionsFollowTheScreenTheyWereRecordedOn) {
    InputScript recorded;
    recorded.screen = {540, 960};
    // At sets the frame for the calls after it: the move and the press are at frame 3, the touch
    // and the key at frame 4.
    recorded.At(3).MoveMouse({270, 128}).PressMouse().At(4).BeginTouch(0, {10, 20}).PressKey(KeyCode::Space);
    std::vector<ContentError> errors;
    auto read = InputScript::Parse(recorded.ToJson(), "recording.json", errors);
    ASSERT_TRUE(read) << recorded.ToJson();
    EXPECT_EQ(read->screen, (Vector2{540, 960})) << "the size travels with the recording";

    InputScript fitted = read->FittedTo({1080, 1920});
    EXPECT_EQ(fitted.screen, (Vector2{1080, 1920}));
    ASSERT_EQ(fitted.events.size(), 4u);
    // The new screen is twice as large each way, so 270, 128 becomes 540, 256.
    EXPECT_EQ(fitted.events[0].position, (Vector2{540, 256}));
    EXPECT_EQ(fitted.events[2].position, (Vector2{20, 40}));
    EXPECT_EQ(fitted.events[3].key, KeyCode::Space);
    EXPECT_EQ(fitted.events[0].frame, 3) << "only where, not when";

    InputScript unsaid = recorded;
    unsaid.screen = {};
    EXPECT_EQ(unsaid.FittedTo({1080, 1920}).events[0].position, (Vector2{270, 128}))
        << "a script that names no screen is taken as it is";
}

// Walks along x, twice as fast while Space is held: where it ends depends on the input and on how
// long each frame was.
struct Walker : Component {
    void Update() override {
        const float speed = Input::GetKey(KeyCode::Space) ? 2.0f : 1.0f;
        transform().SetPosition(transform().position() + Vector3{speed * Time::deltaTime(), 0, 0});
    }
};

// Frames of uneven length, as a window's real ones are.
struct UnevenClock : Clock {
    int frame = 0;
    // Goes round 0.004, 0.017, 0.030 and 0.043 s. The counter moves on with each call, so a run
    // that should start at 0.004 needs a new clock.
    double FrameSeconds() override { return 0.004 + 0.013 * (frame++ % 4); }
};

struct Walk {
    uint64_t hash;
    std::string recording;
};

// 40 frames on `clock`; the player holds Space from frame 5 to 20, or the replay plays.
Walk WalkOn(std::unique_ptr<Clock> clock, std::shared_ptr<InputScript> replay = nullptr) {
    test::TestWorld tw;
    auto recorder = std::make_unique<RecordingClock>(std::move(clock));
    // The world takes ownership of the clock below, so this reference stays good only as long as
    // tw does.
    const RecordingClock& steps = *recorder;
    tw.world().SetClock(std::move(recorder));
    InputSimulator input(tw.world());
    input.manager().StartRecording();
    if (replay) input.manager().Replay(replay);
    GameObject::Create("Walker")->AddComponent<Walker>();
    for (int frame = 0; frame < 40; ++frame) {
        // A replay brings these two events itself, so they are queued only in the live run.
        if (!replay && frame == 5) input.PressKey(KeyCode::Space);
        if (!replay && frame == 20) input.ReleaseKey(KeyCode::Space);
        tw.Step();
    }
    InputScript recorded = input.manager().recording();
    // The frame lengths are kept by the clock and not by the input recording, so they are added
    // here before the script is written out.
    recorded.steps = steps.steps();
    return {StateHash(tw.world()), recorded.ToJson()};
}

TEST(InputRecording, AReplayStepsTheFramesItsRecordingSteppedAndEndsTheSame) {
    const Walk live = WalkOn(std::make_unique<UnevenClock>());
    std::vector<ContentError> errors;
    auto script = InputScript::Parse(live.recording, "recording.json", errors);
    ASSERT_TRUE(script) << live.recording;
    ASSERT_EQ(script->steps.size(), 40u);
    // Compared exactly, because a step changed in its last digit by the trip through JSON could
    // move the walker and change the hash.
    EXPECT_EQ(script->steps[1], 0.004 + 0.013) << "each step reads back as the same double";

    const Walk replayed = WalkOn(std::make_unique<ReplayClock>(script->steps, 1.0 / 60), script);
    EXPECT_EQ(replayed.hash, live.hash);
    EXPECT_EQ(replayed.recording, live.recording) << "a replay records itself";
    // Plays the same events at the same frame numbers over other frame lengths. The hash has to
    // differ, which shows that it notices the steps.
    const Walk fixed = WalkOn(std::make_unique<FixedClock>(), script);
    EXPECT_NE(fixed.hash, live.hash) << "frames of one length end elsewhere";
}

} // namespace
