/*
 * Checks when tweens and sequences move values, fire callbacks and end. Each test builds tweens on
 * the fixture's box or on objects of its own, steps the world by eighths of a second and compares
 * the values and the recorded events exactly. Tweens can run alone or inside a Sequence, which
 * then owns their timing and their end. Handles stay usable after the tween is over: IsActive
 * turns false and a further Kill has no effect. The frames at which things happen follow from
 * dividing times by 0.125.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/packages/Sequence.h"
#include "engine/packages/Tween.h"
#include "engine/packages/TweenWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {

// An eighth of a second is exact in binary, so frame counts land exactly on tween ends.
struct TweenFixture : ::testing::Test {
    test::TestWorld tw{0.125};
    Transform& box = GameObject::Create("Box")->transform();
    std::vector<std::string> events;

    // Labels each event with the frame it fired in, so "4 scaled" means frame 4, or 0.5 s. The
    // label is copied, but the fixture is captured by pointer and has to outlive the callback.
    std::function<void()> Note(std::string what) {
        return [this, what] { events.push_back(std::to_string(Time::frameCount()) + " " + what); };
    }
    float ScaleX() const { return box.localScale().x; }
};

using Events = std::vector<std::string>;

TEST_F(TweenFixture, SequenceRunsItsItemsInTimelineOrderAndCompletesOnce) {
    Transform& other = GameObject::Create("Other")->transform();
    Sequence s = Sequence::Create();
    s.Append(TweenScale(box, 2, 0.5f).OnComplete(Note("scaled")))
        .AppendCallback(Note("A"))
        .Append(TweenLocalMove(box, {0, 1, 0}, 0.5f).OnComplete(Note("moved")))
        .Join(TweenScale(other, 3, 0.25f).OnComplete(Note("joined")))
        .AppendInterval(0.25f)
        .AppendCallback(Note("B"))
        .InsertCallback(0.25f, Note("inserted"))
        .OnComplete(Note("done"));
    // Append puts an item at the end and Join starts it together with the last appended one: scale
    // 0 to 0.5, move 0.5 to 1, joined scale 0.5 to 0.75, then the interval up to 1.25.
    EXPECT_EQ(s.Duration(), 1.25f);
    // Two steps more than the ten that 1.25 s needs, so a second completion would show up.
    tw.Step(12);
    // Order within a frame matters too: a tween's own OnComplete comes before the callback
    // appended after it, and the sequence's OnComplete comes last.
    EXPECT_EQ(events, (Events{"2 inserted", "4 scaled", "4 A", "6 joined", "8 moved", "10 B", "10 done"}));
    EXPECT_EQ(box.localScale(), Vector3::one() * 2);
    EXPECT_EQ(box.localPosition(), (Vector3{0, 1, 0}));
    EXPECT_EQ(other.localScale(), Vector3::one() * 3);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenFixture, KillStopsWhereItIsOrJumpsToTheEnd) {
    // Completing a sequence early still runs what lies ahead, in timeline order: the tween's
    // callback, the appended one, then the sequence's own. Without complete, nothing is heard.
    struct Case {
        const char* name;
        bool sequence, complete;
        float scale;
        Events heard;
    } cases[] = {
        {"tween, no complete", false, false, 2.5f, {}},
        {"tween, complete", false, true, 3, {"tween done"}},
        {"sequence, no complete", true, false, 2.5f, {}},
        {"sequence, complete", true, true, 3, {"tween done", "end", "done"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one box, so each has to start again from scale 1.
        box.SetLocalScale(Vector3::one());
        Events heard;
        auto hear = [&heard](const char* what) { return [&heard, what] { heard.push_back(what); }; };
        // 1 to 3 over 1 s, OutQuad: halfway in time is three quarters of the way.
        Tween t = TweenScale(box, 3, 1).OnComplete(hear("tween done"));
        Sequence s;
        if (c.sequence) {
            s = Sequence::Create();
            s.Append(t).AppendCallback(hear("end")).OnComplete(hear("done"));
        }
        tw.Step(4);
        EXPECT_FLOAT_EQ(ScaleX(), 2.5f);
        // A tween inside a sequence refuses its own Kill, so those rows go through the sequence.
        c.sequence ? s.Kill(c.complete) : t.Kill(c.complete);
        EXPECT_EQ(ScaleX(), c.scale);
        // Long enough for the 1 s tween to finish, had the kill not stopped it.
        tw.Step(10);
        EXPECT_EQ(ScaleX(), c.scale);
        EXPECT_EQ(heard, c.heard);
        EXPECT_FALSE(t.IsActive());
        EXPECT_FALSE(s.IsActive());
        c.sequence ? s.Kill(true) : t.Kill(true); // a dead handle does nothing
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(TweenFixture, ATweenWhoseTargetIsDestroyedDiesQuietly) {
    // Three ways for a tween to depend on an object: through its Transform, through a component on
    // it, and through SetLink.
    struct Case {
        const char* name;
        std::function<Tween(Transform&, std::function<void()>)> make;
    } cases[] = {
        {"scale", [](Transform& t, auto cb) { return TweenScale(t, 2, 1).OnUpdate(cb).OnComplete(cb); }},
        {"renderer colour",
         [](Transform& t, auto cb) {
             auto* r = t.gameObject().AddComponent<MeshRenderer>();
             return TweenColor(*r, Color::red(), 1).OnUpdate(cb).OnComplete(cb);
         }},
        {"linked value",
         [](Transform& t, auto cb) {
             // The lambdas share ownership of the float, so the value outlives the object and only
             // the link can end this tween early.
             auto value = std::make_shared<float>(0);
             return TweenValue<float>(
                        nullptr, [value] { return *value; }, [value](float v) { *value = v; }, 1, 1)
                 .SetLink(t.gameObject())
                 .OnUpdate(cb)
                 .OnComplete(cb);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool inSequence : {false, true}) {
            auto* go = GameObject::Create("Doomed");
            int calls = 0;
            Tween t = c.make(go->transform(), [&calls] { ++calls; });
            Sequence s;
            if (inSequence) {
                s = Sequence::Create();
                s.Append(t).AppendCallback([&calls] { ++calls; }).OnComplete([&calls] { ++calls; });
            }
            tw.Step(2);
            // Updates before the destruction are expected, so the count is taken here and must not
            // grow afterwards.
            int before = calls;
            Destroy(go);
            // 2.5 s is well past the 1 s tween, so a surviving tween or sequence would have called
            // back by then.
            tw.Step(20);
            EXPECT_EQ(calls, before);
            EXPECT_FALSE(t.IsActive());
            EXPECT_FALSE(s.IsActive());
        }
    }
    EXPECT_EQ(tw.log().Count(LogLevel::Error), 0) << tw.log().Text();
    // Nothing may linger in the world's list after six destroyed targets, three alone and three in
    // sequences.
    EXPECT_EQ(TweenWorld::Find()->activeCount(), 0u);
}

TEST_F(TweenFixture, EveryEaseStartsAndEndsExactly) {
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        Ease ease = static_cast<Ease>(i);
        SCOPED_TRACE(EaseName(ease));
        EXPECT_EQ(EvaluateEase(ease, 0), 0);
        EXPECT_EQ(EvaluateEase(ease, 1), 1);
        // Input below 0 is clamped and NaN gives 0, so a bad progress value cannot reach the
        // tweened property.
        EXPECT_EQ(EvaluateEase(ease, -0.5f), 0);
        EXPECT_EQ(EvaluateEase(ease, NAN), 0);
        float mid = EvaluateEase(ease, 0.5f);
        // The range is wider than 0 to 1 to leave room for eases that overshoot.
        EXPECT_TRUE(std::isfinite(mid) && mid > -1 && mid < 2) << mid;

        // Odd values, so that start + (end - start) * 1 would miss the end by a rounding.
        float value = 0.3f;
        // The tween refers to a local of this loop pass, so it must be over before the pass ends.
        // Five steps cover the 0.125 s delay plus 0.5 s.
        Tween t = TweenValue<float>(
                      nullptr, [&value] { return value; }, [&value](float v) { value = v; }, 1.9f, 0.5f)
                      .SetEase(ease)
                      .SetDelay(0.125f);
        tw.Step(); // the delay is over: progress 0
        EXPECT_EQ(value, 0.3f);
        tw.Step(4);
        EXPECT_EQ(value, 1.9f);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenFixture, LoopTypes) {
    struct Case {
        LoopType type;
        // Scaling from 1 to 2 twice: Restart jumps back to 1 and ends at 2, Yoyo reaches 2 and
        // returns to 1, Incremental goes on from 2 to 3.
        float atLoopEnd, atEnd; // at the end of the first loop a restart is already back at the start
    } cases[] = {{LoopType::Restart, 1, 2}, {LoopType::Yoyo, 2, 1}, {LoopType::Incremental, 2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        box.SetLocalScale(Vector3::one());
        int steps = 0, done = 0;
        Tween t = TweenScale(box, 2, 0.5f)
                      .SetEase(Ease::InOutSine)
                      .SetLoops(2, c.type)
                      .OnStepComplete([&steps] { ++steps; })
                      .OnComplete([&done] { ++done; });
        tw.Step(4);
        EXPECT_EQ(ScaleX(), c.atLoopEnd);
        EXPECT_EQ(t.CompletedLoops(), 1);
        tw.Step(4);
        EXPECT_EQ(ScaleX(), c.atEnd);
        // The last loop counts as a step as well, so two loops give two step callbacks but one
        // completion.
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenFixture, RotateByForeverKeepsTurning) {
    Tween t = TweenRotateBy(box, Vector3::up(), 360, 1).SetEase(Ease::Linear).SetLoops(-1);
    tw.Step(20); // two and a half turns
    // 20 steps are 2.5 s, or 900°, which leaves the box facing 180°.
    EXPECT_LT(Quaternion::Angle(box.localRotation(), Quaternion::Euler(0, 180, 0)), 0.01f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(t.CompletedLoops(), 2);
    // An endless tween has no final end to jump to, so completing it stops at the end of the third
    // turn, back at the starting rotation.
    t.Kill(true); // finishes the turn under way
    EXPECT_LT(Quaternion::Angle(box.localRotation(), Quaternion::identity()), 0.01f);
}

TEST_F(TweenFixture, YoyoSequenceComesBackAndRunsCallbacksBothWays) {
    Sequence s = Sequence::Create();
    s.Append(TweenScale(box, 2, 0.5f).SetEase(Ease::Linear))
        .InsertCallback(0.25f, Note("halfway"))
        .AppendCallback(Note("top"))
        .SetLoops(2, LoopType::Yoyo);
    tw.Step(4);
    EXPECT_EQ(ScaleX(), 2);
    // Frame 6 is 0.25 s into the way back, so the scale is halfway down from 2 to 1.
    tw.Step(2);
    EXPECT_EQ(ScaleX(), 1.5f);
    tw.Step(2);
    EXPECT_EQ(ScaleX(), 1);
    // The turn-around is passed once; the halfway mark on the way up and on the way down.
    EXPECT_EQ(events, (Events{"2 halfway", "4 top", "6 halfway"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenFixture, TimeScaleZeroFreezesGameTimeTweensOnly) {
    Transform& realTime = GameObject::Create("Menu")->transform();
    TweenScale(box, 2, 0.5f).SetEase(Ease::Linear);
    // SetUpdate(true) makes this tween ignore the time scale.
    TweenScale(realTime, 2, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
    tw.Step(2);
    Time::SetTimeScale(0);
    tw.Step(2);
    // The box keeps the 1.5 it had before the freeze, while the other tween used the same two
    // steps to finish.
    EXPECT_EQ(ScaleX(), 1.5f);
    EXPECT_EQ(realTime.localScale().x, 2);
    Time::SetTimeScale(0.5f);
    // At half speed four steps count as 0.25 s, just the half that was left.
    tw.Step(4);
    EXPECT_EQ(ScaleX(), 2);
}

TEST_F(TweenFixture, MisuseIsRefusedWithAWarning) {
    Tween running = TweenScale(box, 2, 1);
    // One step starts the tween, which is what makes the append below refused and keeps the
    // duration at 0.
    tw.Step();
    Sequence s = Sequence::Create();
    s.Append(running);
    EXPECT_TRUE(tw.log().Contains("the tween has already started", LogLevel::Warning));
    EXPECT_EQ(s.Duration(), 0);
    s.Append(s);
    EXPECT_TRUE(tw.log().Contains("a sequence cannot hold itself", LogLevel::Warning));

    Tween nested = TweenScale(box, 3, 1);
    Sequence outer = Sequence::Create();
    outer.Append(nested);
    // The sequence owns the nested tween, so this call only logs a warning and the tween stays
    // active.
    nested.Kill();
    EXPECT_TRUE(nested.IsActive());
    EXPECT_TRUE(tw.log().Contains("killed with its sequence", LogLevel::Warning));

    TweenScale(box, 2, -1);
    EXPECT_TRUE(tw.log().Contains("plays as 0", LogLevel::Warning));

    int later = 0;
    // An exception from one callback is logged and must not keep the next tween's callback from
    // running in the same step.
    TweenScale(box, 2, 0.125f).OnComplete([] { throw std::runtime_error("boom"); });
    TweenLocalMove(box, {1, 0, 0}, 0.125f).OnComplete([&later] { ++later; });
    tw.Step();
    EXPECT_TRUE(tw.log().Contains("boom", LogLevel::Error));
    EXPECT_EQ(later, 1);
    EXPECT_EQ(KillTweens(box), 1); // the one still running; the nested one goes with its sequence
}

// Makes its tween in its first Update, as game code does.
struct TweenMaker : Component {
    std::function<void()> make;
    void Update() override {
        // exchange empties make before the call, so the function runs once and could even set a
        // new one for a later Update.
        if (make) std::exchange(make, nullptr)();
    }
};

TEST_F(TweenFixture, MovesFromTheFrameItIsMadeInUpdateAndAfterItsCallbacks) {
    auto* maker = GameObject::Create("Maker")->AddComponent<TweenMaker>();
    maker->make = [this] {
        TweenScale(box, 2, 0.5f).SetEase(Ease::Linear).OnComplete([this] {
            TweenLocalMove(box, {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
        });
    };
    tw.Step();
    // One step of 0.125 s out of 0.5 s is a quarter of the way from 1 to 2, so tweens must advance
    // after Update within a frame.
    EXPECT_EQ(ScaleX(), 1.25f) << "made in Update, it moved in that frame";
    // The scale ends on frame 4 and its callback creates the move during that same pass over the
    // tweens.
    tw.Step(3);
    EXPECT_EQ(ScaleX(), 2);
    EXPECT_EQ(box.localPosition().x, 0) << "made by a tween's callback, it waits for the next frame";
    tw.Step();
    EXPECT_EQ(box.localPosition().x, 0.25f);
}

TEST_F(TweenFixture, PauseHoldsItWhereItIsAndRelativeAddsToTheStart) {
    box.SetLocalPosition({1, 0, 0});
    // SetRelative reads {2, 0, 0} as an offset: from x = 1 the move ends at 3 and is at 2 halfway.
    Tween t = TweenLocalMove(box, {2, 0, 0}, 0.5f).SetEase(Ease::Linear).SetRelative();
    tw.Step(2);
    EXPECT_EQ(box.localPosition().x, 2);
    t.Pause();
    tw.Step(4);
    EXPECT_EQ(box.localPosition().x, 2);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    // Only the 0.25 s left before the pause is needed; the four paused frames do not count.
    tw.Step(2);
    EXPECT_EQ(box.localPosition().x, 3);
    EXPECT_FALSE(t.IsActive());

    // A paused tween still dies with its target.
    auto* doomed = GameObject::Create("Doomed");
    Tween held = TweenScale(doomed->transform(), 2, 1).Pause();
    Destroy(doomed);
    // Paused tweens are not advanced, yet their targets still have to be checked each frame for
    // this to pass.
    tw.Step(2);
    EXPECT_FALSE(held.IsActive());
    EXPECT_EQ(TweenWorld::Find()->activeCount(), 0u);
}

} // namespace
