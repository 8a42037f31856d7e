/*
 * Holds the engine to frames that allocate nothing once a world has settled. Small components
 * drive coroutines, repeating calls, contacts, casts, path following and animation events, and
 * count what they did. The fixture builds groups of them; a test steps through a warm-up in which
 * buffers may grow, notes the counters, steps again inside the allocation counter and expects
 * zero. Comparing the counters afterwards shows that the measured frames did their work. Without
 * the warm-up, its growth would land in the count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/packages/Ease.h"
#include "engine/packages/Tween.h"
#include "engine/packages/TweenWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/testing/CountingOperatorNew.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {

struct Busy : Component {
    int updates = 0;
    int lateUpdates = 0;
    int fixedUpdates = 0;
    int ticks = 0;
    int frames = 0;
    int naps = 0;
    int fixedSteps = 0;
    int enables = 0;
    void OnEnable() override { ++enables; }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void Tick() { ++ticks; }
    // The loop never ends, so the coroutine is started once, before counting begins, and the
    // measured frames only resume it.
    Routine EveryFrame() {
        while (true) {
            ++frames;
            co_await NextFrame{};
        }
    }
    Routine Napping() {
        while (true) {
            ++naps;
            co_await Seconds{0.05f};
        }
    }
    Routine EveryFixedStep() {
        while (true) {
            ++fixedSteps;
            co_await NextFixedStep{};
        }
    }
    // InvokeRepeating takes the method's name as a string, so Tick is registered under the name
    // that Populate passes.
    static void Reflect(TypeBuilder<Busy>& t) { t.Method("Tick", &Busy::Tick); }
};

// Switches a few components off and on again every frame, as pickups and enemies do.
struct Blinker : Component {
    std::vector<Ref<Busy>> targets;
    void Update() override {
        // Each frame flips the state, so a target is enabled again on every second frame.
        for (auto& t : targets) t->SetEnabled(!t->enabled());
    }
};

// Hears its collisions and triggers and reads their contacts, as game components do.
struct Toucher : Component {
    int events = 0;
    float contactHeight = 0;
    // Reading each contact point makes the measured frames use the contact list as well as receive
    // the event. The tests look at events alone.
    void Hear(const Collision& c) {
        ++events;
        for (const ContactPoint& p : c.contacts) contactHeight += p.point.y;
    }
    void OnCollisionEnter(const Collision& c) override { Hear(c); }
    void OnCollisionStay(const Collision& c) override { Hear(c); }
    void OnCollisionExit(const Collision& c) override { Hear(c); }
    void OnTriggerEnter(Collider&) override { ++events; }
    void OnTriggerStay(Collider&) override { ++events; }
    void OnTriggerExit(Collider&) override { ++events; }
};

// Goes to and fro across the floor, pushing the balls about.
struct Pusher : Component {
    int steps = 0;
    void FixedUpdate() override {
        // Counting fixed steps keeps the path independent of frame length. The sine holds x
        // between -6 and 6, and a round trip takes 2 * pi / 0.05, about 126 steps. The box is 1
        // wide, so it stays clear of the walls at 10.
        float x = 6 * std::sin(0.05f * static_cast<float>(++steps));
        GetComponent<Rigidbody>()->MovePosition({x, 0.5f, 0});
    }
};

// Looks across the floor every frame with each kind of query that hands back no new memory.
struct Scanner : Component {
    std::vector<RaycastHit> hits;
    int found = 0;
    void Update() override {
        for (int i = 0; i < 20; ++i) {
            // Twenty lanes from x = -8 to x = 7.2 run from z = -9 to z = 9, short of the walls at
            // 10. They lie 0.8 apart and the pusher is 1 wide, so wherever it stands a lane lies
            // in line with it.
            const Vector3 from{-8 + 0.8f * static_cast<float>(i), 0.5f, -9};
            found += Physics::SphereCastNonAlloc(from, 0.3f, Vector3::forward(), hits, 18);
            RaycastHit hit;
            found += Physics::SphereCast(from, 0.3f, Vector3::forward(), hit, 18);
            found += Physics::Raycast(from, Vector3::forward(), hit, 18);
        }
    }
};

// Sends its agent to the other end whenever it arrives.
struct Patrol : Component {
    Vector3 a, b;
    bool towardsB = false;
    int arrivals = 0;
    void Update() override {
        auto* agent = GetComponent<NavMeshAgent>();
        // The first update that finds no path counts as an arrival too, although nothing was
        // walked. The flag flips before the choice, so the targets go b, a, b and so on.
        if (agent->hasPath()) return;
        ++arrivals;
        towardsB = !towardsB;
        agent->SetDestination(towardsB ? b : a);
    }
};

// Pulls its animator's trigger now and then and hears the clip's beat.
struct Dancer : Component {
    int frames = 0, beats = 0;
    void Update() override {
        if (++frames % 15 == 0) GetComponent<Animator>()->SetTrigger("Turn");
    }
    // Only Sway carries the event, so no beats come from Spin. The event names its function as a
    // string, hence the registration below.
    void Beat() { ++beats; }
    static void Reflect(TypeBuilder<Dancer>& t) { t.Method("Beat", &Dancer::Beat); }
};

// The last two numbers of each key equal the slope between the keys, 1 / 0.5 = 2 and 45 / 0.5 =
// 90, so both curves are straight lines. Both transitions wait for the same trigger, so each pull
// moves the dancer to the other state.
const char* kDance = R"({"type": "AnimatorController", "fields": {
    "parameters": [{"name": "Turn", "type": "Trigger"}],
    "clips": [
        {"name": "Sway", "length": 0.5, "loop": true, "events": [{"time": 0.25, "function": "Beat"}],
         "curves": [{"property": "localPosition.y", "curve": {"keys": [[0, 0, 2, 2], [0.5, 1, 2, 2]]}}]},
        {"name": "Spin", "length": 0.5, "loop": true,
         "curves": [{"property": "localRotation.y", "curve": {"keys": [[0, 0, 90, 90], [0.5, 45, 90, 90]]}}]}],
    "layers": [{"states": [{"name": "Sway", "clip": "Sway"}, {"name": "Spin", "clip": "Spin"}],
        "transitions": [
            {"from": "Sway", "to": "Spin", "duration": 0.1, "conditions": [{"parameter": "Turn", "mode": "If"}]},
            {"from": "Spin", "to": "Sway", "duration": 0.1, "conditions": [{"parameter": "Turn", "mode": "If"}]}]}]}})";

struct Totals {
    int updates = 0, lateUpdates = 0, fixedUpdates = 0, ticks = 0, frames = 0, naps = 0, fixedSteps = 0,
        enables = 0;
};

Totals Sum(const std::vector<Busy*>& all) {
    Totals t;
    for (const Busy* b : all) {
        t.updates += b->updates;
        t.lateUpdates += b->lateUpdates;
        t.fixedUpdates += b->fixedUpdates;
        t.ticks += b->ticks;
        t.frames += b->frames;
        t.naps += b->naps;
        t.fixedSteps += b->fixedSteps;
        t.enables += b->enables;
    }
    return t;
}

struct FrameAllocationFixture : ::testing::Test {
    test::TestWorld tw;
    std::vector<Busy*> busy;

    // Coroutines and repeating calls start here, outside the counted span. A failed ASSERT returns
    // from the function it stands in, so builders that use one must return void.
    void Populate(int objects) {
        for (int i = 0; i < objects; ++i) {
            GameObject* go = tw.world().CreateGameObject("Busy" + std::to_string(i));
            Busy* b = go->AddComponent<Busy>();
            b->StartCoroutine(b->EveryFrame());
            b->StartCoroutine(b->Napping());
            b->StartCoroutine(b->EveryFixedStep());
            ASSERT_TRUE(b->InvokeRepeating("Tick", 0.05f, 0.1f));
            busy.push_back(b);
        }
    }

    // Only the stepping is counted. Sums, vectors and checks around it may allocate without
    // disturbing the number.
    long AllocationsOver(int frames) {
        return test::AllocationCounter::During([&] { tw.Step(frames); });
    }

    // The position is the centre and size the full extent: the floor at y = -0.5 with height 1 has
    // its top at 0, where the walls begin.
    GameObject* Box(const char* name, Vector3 at, Vector3 size, bool trigger = false) {
        GameObject* go = tw.world().CreateGameObject(name);
        go->transform().SetPosition(at);
        auto* c = go->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return go;
    }

    // A walled floor with balls on it that a kinematic pusher keeps rolling, a trigger zone, and a
    // scanner casting across it; everything that touches listens.
    std::vector<Toucher*> touchers;
    Scanner* scanner = nullptr;
    void BuildArena() {
        Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        for (float side : {-1.0f, 1.0f}) {
            // Centred at 10.5 and 1 thick, a wall has its inner face at 10, the floor's edge. At
            // 22 long, the walls meet at the corners.
            Box("Wall", {10.5f * side, 1, 0}, {1, 2, 22});
            Box("Wall", {0, 1, 10.5f * side}, {22, 2, 1});
        }
        touchers.push_back(Box("Zone", {0, 0.5f, 5}, {4, 1, 4}, true)->AddComponent<Toucher>());
        // They start in a pile, the most they ever touch at once, so that what Bullet sizes for
        // the busiest step is sized in the first frames.
        for (int i = 0; i < 12; ++i) {
            GameObject* ball = tw.world().CreateGameObject("Ball");
            // Three columns by i % 3, two rows by (i / 3) % 2 and two layers by i / 6. Ball 7 has
            // column 1, row 0 and layer 1, so it starts at (-2.9, 1.5, -1). The 0.1 shift sets the
            // upper layer slightly off the lower one.
            ball->transform().SetPosition(
                {-4 + 1.0f * static_cast<float>(i % 3) + 0.1f * static_cast<float>(i / 6),
                 0.5f + 1.0f * static_cast<float>(i / 6), -1 + 1.0f * static_cast<float>((i / 3) % 2)});
            ball->AddComponent<SphereCollider>();
            ball->AddComponent<Rigidbody>();
            touchers.push_back(ball->AddComponent<Toucher>());
        }
        GameObject* pusher = Box("Pusher", {0, 0.5f, 0}, {1, 1, 8});
        // Pusher uses the Rigidbody without a check, so the body must be there before the first
        // fixed step. Being kinematic, it is not pushed back by the balls.
        pusher->AddComponent<Rigidbody>()->isKinematic = true;
        pusher->AddComponent<Pusher>();
        scanner = tw.world().CreateGameObject("Scanner")->AddComponent<Scanner>();
    }

    // Agents going to and fro on a navigation mesh over the same floor.
    std::vector<Patrol*> patrols;
    void BuildWalkers() {
        ASSERT_TRUE(tw.LoadJson(R"({"objects": [{"name": "Ground", "components": [{"type": "NavMeshSurface",
            "fields": {"boxes": [{"center": [0, -0.5, 0], "size": [20, 1, 20]}]}}]}]})"))
            << tw.log().Text();
        for (int i = 0; i < 4; ++i) {
            // Lanes at z = -8, -3, 2 and 7 keep the walkers 5 apart, each with 16 to cover between
            // a and b.
            const float z = -8 + 5 * static_cast<float>(i);
            GameObject* go = tw.world().CreateGameObject("Walker");
            go->transform().SetPosition({-8, 0, z});
            go->AddComponent<NavMeshAgent>();
            auto* p = go->AddComponent<Patrol>();
            p->a = {-8, 0, z};
            p->b = {8, 0, z};
            patrols.push_back(p);
        }
    }

    void BuildTweens() {
        // Durations from 0.3 s to 0.75 s make the pulses turn round at different times. With -1
        // the loops have no end, so the test can expect all 10 to be active still.
        for (int i = 0; i < 10; ++i)
            TweenScale(tw.world().CreateGameObject("Pulse")->transform(), 1.5f,
                       0.3f + 0.05f * static_cast<float>(i))
                .SetEase(Ease::InOutSine)
                .SetLoops(-1, LoopType::Yoyo);
    }

    std::vector<Dancer*> dancers;
    void BuildDancers() {
        // The controller has to be written before loading the objects that name it.
        tw.WriteContent("Assets/Anim/Dance.json", kDance);
        for (std::string name : {"Dancer1", "Dancer2", "Dancer3"}) {
            ASSERT_TRUE(tw.LoadJson(R"({"objects": [{"name": ")" + name + R"(", "components": [
                {"type": "Animator", "fields": {"controller": {"asset": "Anim/Dance"}}}]}]})"))
                << tw.log().Text();
            dancers.push_back(tw.Find(name)->AddComponent<Dancer>());
        }
    }

    template <class C, class F> static long Total(const std::vector<C*>& all, F field) {
        long n = 0;
        for (const C* c : all) n += c->*field;
        return n;
    }
};

// Guards the tests below against a counter that silently stopped counting.
TEST_F(FrameAllocationFixture, TheCounterSeesAFrameThatAllocates) {
    struct Leaky : Component {
        std::vector<std::unique_ptr<int>> kept;
        // One make_unique a frame gives at least 10 in 10 frames. The vector's own growth can add
        // more, so the test checks a lower bound.
        void Update() override { kept.push_back(std::make_unique<int>(1)); }
    };
    tw.world().CreateGameObject("Leaky")->AddComponent<Leaky>();
    tw.Step();
    EXPECT_GE(AllocationsOver(10), 10);
}

TEST_F(FrameAllocationFixture, SteadyFramesAllocateNothing) {
    Populate(20);
    tw.Step(10);
    const Totals before = Sum(busy);
    EXPECT_EQ(AllocationsOver(100), 0);
    const Totals after = Sum(busy);
    // The frames did the work, so nothing was skipped to get the zero.
    EXPECT_EQ(after.updates - before.updates, 20 * 100);
    EXPECT_EQ(after.lateUpdates - before.lateUpdates, 20 * 100);
    EXPECT_EQ(after.frames - before.frames, 20 * 100);
    // More than 80 fixed steps of 0.02 s put 100 frames at over 1.6 s. A 0.05 s wait fits 32 times
    // into that, but it can only end in a frame, so the bound of 25 leaves room. A 0.1 s repeat
    // fits 16 times.
    EXPECT_GT(after.fixedUpdates - before.fixedUpdates, 20 * 80);
    EXPECT_GT(after.fixedSteps - before.fixedSteps, 20 * 80);
    EXPECT_GT(after.naps - before.naps, 20 * 25);
    EXPECT_GT(after.ticks - before.ticks, 20 * 15);
    // Timed, as while the F1 overlay shows, the frames still allocate nothing.
    tw.world().SetPhaseTiming(true);
    EXPECT_EQ(AllocationsOver(100), 0);
    // Turning timing on starts the profile from zero, so it holds the second hundred frames and
    // none of the first.
    EXPECT_EQ(tw.world().frameProfile().frames, 100);
    EXPECT_TRUE(tw.log().entries.empty()) << tw.log().Text();
}

TEST_F(FrameAllocationFixture, SwitchingComponentsOnAndOffAllocatesNothing) {
    Populate(20);
    auto* blinker = tw.world().CreateGameObject("Blinker")->AddComponent<Blinker>();
    for (size_t i = 0; i < busy.size(); i += 2) blinker->targets.emplace_back(busy[i]);
    std::vector<Busy*> blinking, steady;
    for (size_t i = 0; i < busy.size(); ++i) (i % 2 == 0 ? blinking : steady).push_back(busy[i]);
    tw.Step(10);
    const Totals blinkingBefore = Sum(blinking);
    const Totals steadyBefore = Sum(steady);
    EXPECT_EQ(AllocationsOver(100), 0);
    EXPECT_EQ(Sum(steady).updates - steadyBefore.updates, 10 * 100);
    // 100 flips are 50 off and 50 on, whichever state a component started in, so each of the 10 is
    // enabled exactly 50 times.
    EXPECT_EQ(Sum(blinking).enables - blinkingBefore.enables, 10 * 50);
    EXPECT_TRUE(tw.log().entries.empty()) << tw.log().Text();
}

// A level's worth of systems at once: bodies rolling and touching, casts, agents walking and tweens,
// besides the routines and delayed calls. Buffers grow while the world is new, until no frame is
// busier than one before it.
TEST_F(FrameAllocationFixture, ABusyWorldAllocatesNothing) {
    Populate(20);
    BuildArena();
    BuildWalkers();
    BuildTweens();
    tw.Step(300);
    const long events = Total(touchers, &Toucher::events), found = scanner->found;
    const long arrivals = Total(patrols, &Patrol::arrivals);
    const Totals before = Sum(busy);
    EXPECT_EQ(AllocationsOver(300), 0);
    EXPECT_GT(Total(touchers, &Toucher::events), events + 300) << "bodies touched and heard of it";
    EXPECT_GT(scanner->found, found + 300 * 20) << "the casts hit";
    // Four agents, so one more arrival each on average.
    EXPECT_GE(Total(patrols, &Patrol::arrivals), arrivals + 4) << "agents walked their paths";
    EXPECT_EQ(TweenWorld::For(tw.world()).activeCount(), 10u);
    EXPECT_EQ(Sum(busy).updates - before.updates, 20 * 300);
    EXPECT_TRUE(tw.log().entries.empty()) << tw.log().Text();
}

// Animators playing clips with curves and events, and changing state now and then.
TEST_F(FrameAllocationFixture, AnimatorsAllocateNothing) {
    BuildDancers();
    tw.Step(100);
    const long beats = Total(dancers, &Dancer::beats);
    EXPECT_EQ(AllocationsOver(300), 0);
    // 300 frames hold 20 pulls of the trigger, or 10 rounds of Sway and Spin. The bound asks for
    // one beat a round from each of the 3 dancers.
    EXPECT_GE(Total(dancers, &Dancer::beats), beats + 3 * 10) << "the clips played";
    EXPECT_TRUE(tw.log().entries.empty()) << tw.log().Text();
}

} // namespace
