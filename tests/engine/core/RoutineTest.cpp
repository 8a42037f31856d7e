/*
 * Runs coroutines on a component in a TestWorld and checks when they wake, how they nest and what
 * ends them. StartCoroutine runs a routine up to its first wait; from there on, stepping the world
 * carries it forward. Waiter notes the real time of each wake-up, so a slowed game clock shows as
 * a later entry. The world's count of routines must be back at zero once they have ended, whether
 * by finishing, by an exception or with their owner.
 */
#include <gtest/gtest.h>

#include "engine/reflect/TypeBuilder.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {

struct Waiter : Component {
    std::vector<double> wakes; // real time at each wake-up
    // Waits the given number of times and notes each wake-up. A kind without a branch of its own
    // waits for the next frame, and seconds matters only to the two timed kinds.
    Routine Wait(WaitKind kind, float seconds, int times) {
        for (int i = 0; i < times; ++i) {
            if (kind == WaitKind::Seconds)
                co_await Seconds{seconds};
            else if (kind == WaitKind::RealSeconds)
                co_await RealSeconds{seconds};
            else if (kind == WaitKind::FixedStep)
                co_await NextFixedStep{};
            else
                co_await NextFrame{};
            wakes.push_back(World::Current().time().realtime);
        }
    }
    // The routine keeps a reference to log while it is suspended, so the caller's vector has to
    // outlive it.
    Routine Outer(std::vector<std::string>& log) {
        log.push_back("outer begins");
        co_await Inner(log);
        log.push_back("outer ends");
    }
    Routine Inner(std::vector<std::string>& log) {
        log.push_back("inner begins");
        co_await Seconds{0.1f};
        log.push_back("inner ends");
    }
    Routine Throws() {
        // Waits first so that the exception is thrown while the world steps and not inside
        // StartCoroutine.
        co_await NextFrame{};
        throw std::logic_error("bad step");
    }
};

struct RoutineFixture : ::testing::Test {
    // Declared before the world and so destroyed after it, because a routine still suspended holds
    // a reference to this vector.
    std::vector<std::string> log;
    test::TestWorld tw{0.02};
    // Comes after tw because members are built in order and the object needs a world to be created
    // in.
    Waiter* waiter = GameObject::Create("W")->AddComponent<Waiter>();
};

// The first wake of a one-second game-time wait, in real seconds, at each time scale.
struct ScaleCase {
    WaitKind kind;
    float scale;
    double expectedRealSeconds; // < 0: never wakes within 10 s
};
void PrintTo(const ScaleCase& c, std::ostream* os) {
    // Indexed by the enum's number, so the names have to stay in the order of WaitKind.
    static const char* const kKinds[] = {"None", "NextFrame", "Seconds", "RealSeconds", "FixedStep", "Until"};
    *os << kKinds[static_cast<int>(c.kind)] << " at time scale " << c.scale;
}

class RoutineTimeScale : public RoutineFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(RoutineTimeScale, GameTimeWaitsStretchRealTimeWaitsDoNot) {
    const ScaleCase& c = GetParam();
    Time::SetTimeScale(c.scale);
    waiter->StartCoroutine(waiter->Wait(c.kind, 1.0f, 1));
    // Counts real seconds, so it ends even at time scale 0.
    tw.StepSeconds(10);
    if (c.expectedRealSeconds < 0) {
        EXPECT_TRUE(waiter->wakes.empty());
    } else {
        ASSERT_EQ(waiter->wakes.size(), 1u);
        // A wake falls on a frame, so it may come up to one step of 0.02 s late. At scale 0.3 the
        // wait is due after 3.333 s and the frame at 3.34 s ends it.
        EXPECT_NEAR(waiter->wakes[0], c.expectedRealSeconds, 0.021);
    }
}

INSTANTIATE_TEST_SUITE_P(Waits, RoutineTimeScale,
                         ::testing::Values(ScaleCase{WaitKind::Seconds, 1.0f, 1.0},
                                           ScaleCase{WaitKind::Seconds, 0.3f, 1.0 / 0.3},
                                           ScaleCase{WaitKind::Seconds, 0.0f, -1},
                                           ScaleCase{WaitKind::RealSeconds, 0.3f, 1.0},
                                           ScaleCase{WaitKind::RealSeconds, 0.0f, 1.0}));

TEST_F(RoutineFixture, DelayedCallsFollowGameTime) {
    struct Caller : Component {
        std::vector<double> at;
        void Ping() { at.push_back(World::Current().time().realtime); }
        // Registers Ping under its name, which is how Invoke refers to it.
        static void Reflect(TypeBuilder<Caller>& t) { t.Method("Ping", &Caller::Ping); }
    };
    auto* c = GameObject::Create("C")->AddComponent<Caller>();
    Time::SetTimeScale(0.3f);
    ASSERT_TRUE(c->Invoke("Ping", 1.0f));
    tw.StepSeconds(2);
    EXPECT_TRUE(c->at.empty());
    Time::SetTimeScale(0);
    tw.StepSeconds(5);
    EXPECT_TRUE(c->at.empty()) << "a frozen game clock holds delayed calls";
    Time::SetTimeScale(0.3f);
    tw.StepSeconds(2);
    ASSERT_EQ(c->at.size(), 1u);
    // The first 2 s at scale 0.3 use up 0.6 s of the game second and the frozen 5 s use none. The
    // remaining 0.4 s take 1.33 s of real time, so the call comes at about 8.33 s.
    EXPECT_NEAR(c->at[0], 2 + 5 + 1.0 / 0.3 - 2, 0.021);
}

TEST_F(RoutineFixture, EveryWaitLastsAtLeastOneFrame) {
    // A wait of zero seconds still suspends: nothing is noted at the start, then one wake-up
    // follows in each step.
    waiter->StartCoroutine(waiter->Wait(WaitKind::Seconds, 0.0f, 3));
    EXPECT_TRUE(waiter->wakes.empty());
    tw.Step();
    EXPECT_EQ(waiter->wakes.size(), 1u);
    tw.Step(2);
    EXPECT_EQ(waiter->wakes.size(), 3u);
}

TEST_F(RoutineFixture, FixedStepWaitsResumeOncePerStep) {
    tw.clock().dt = 0.05; // two or three fixed steps a frame
    // 100 waits are more than four frames have fixed steps, so the routine is still waiting when
    // the counts are compared.
    waiter->StartCoroutine(waiter->Wait(WaitKind::FixedStep, 0, 100));
    tw.Step(4);
    EXPECT_EQ(static_cast<int64_t>(waiter->wakes.size()), tw.world().time().fixedStepCount);
}

TEST_F(RoutineFixture, AnInnerRoutineRunsAtOnceAndTheOuterGoesOnWhenItEnds) {
    waiter->StartCoroutine(waiter->Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner begins"}));
    // Longer than the 0.1 s wait of the inner routine, whose end lets the outer one finish in the
    // same stretch.
    tw.StepSeconds(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner begins", "inner ends", "outer ends"}));
    EXPECT_EQ(tw.world().routines().count(), 0u);
}

TEST_F(RoutineFixture, DeactivationAndStopEndRoutines) {
    waiter->StartCoroutine(waiter->Wait(WaitKind::NextFrame, 0, 1000));
    Coroutine second = waiter->StartCoroutine(waiter->Outer(log));
    tw.Step(2);
    waiter->StopCoroutine(second);
    tw.Step();
    EXPECT_EQ(log.size(), 2u) << "a stopped routine does not go on";
    // Taken just before deactivation; the routine has most of its 1000 waits left, so this number
    // would grow if it went on.
    size_t woken = waiter->wakes.size();
    waiter->gameObject().SetActive(false);
    tw.Step(3);
    EXPECT_EQ(waiter->wakes.size(), woken);
    waiter->gameObject().SetActive(true);
    tw.Step(3);
    EXPECT_EQ(waiter->wakes.size(), woken) << "deactivation ended the routine; it does not come back";
    EXPECT_EQ(tw.world().routines().count(), 0u);
    // A Routine that holds no coroutine is refused, and the handle that comes back tests false.
    EXPECT_FALSE(waiter->StartCoroutine(Routine{}));
}

TEST_F(RoutineFixture, ARoutineThatThrowsIsLoggedAndEnds) {
    waiter->StartCoroutine(waiter->Throws());
    // Shares the world with the routine that throws and must still get all five of its wake-ups.
    waiter->StartCoroutine(waiter->Wait(WaitKind::NextFrame, 0, 5));
    tw.Step(6);
    EXPECT_TRUE(tw.log().Contains("std::logic_error: bad step", LogLevel::Error));
    EXPECT_EQ(waiter->wakes.size(), 5u);
    EXPECT_EQ(tw.world().routines().count(), 0u);
}

TEST_F(RoutineFixture, DestroyingTheOwnerEndsItsRoutines) {
    waiter->StartCoroutine(waiter->Outer(log));
    Destroy(&waiter->gameObject());
    // 30 steps are 0.6 s, well past the 0.1 s after which the inner routine would have written its
    // next line.
    tw.Step(30);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(tw.world().routines().count(), 0u);
}

TEST_F(RoutineFixture, ARoutineCanWaitForACondition) {
    int frames = 0;
    bool done = false;
    struct Cond : Component {
        Routine Go(int& frames, bool& done) {
            // The condition is tested again on each frame. frames becomes 3 only after the third
            // step, so the fourth step is the first to see it hold.
            co_await WaitUntil{[&] { return frames >= 3; }};
            done = true;
        }
    };
    auto* c = waiter->gameObject().AddComponent<Cond>();
    c->StartCoroutine(c->Go(frames, done));
    for (int i = 0; i < 3; ++i) {
        tw.Step();
        EXPECT_FALSE(done);
        ++frames;
    }
    tw.Step();
    EXPECT_TRUE(done);
}

} // namespace
