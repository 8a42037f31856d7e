/*
 * Checks the order in which a frame runs its phases, systems and component hooks, and the time
 * recorded for each phase. Recording systems and components write down their calls, and the list
 * is compared with one built from the phase and system enums. Other helpers sleep in chosen hooks,
 * or create systems while a phase is running. Where the number of physics steps matters, the world
 * gets a frame length that is a multiple of the 0.02 s fixed step.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/anim/AnimationWorld.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioWorld.h"
#include "engine/input/InputWorld.h"
#include "engine/nav/NavWorld.h"
#include "engine/packages/Tween.h"
#include "engine/packages/TweenWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/RenderWorld.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {

using Calls = std::vector<std::string>;

// A stand-in for an engine system in a slot of its own: it writes down each phase it runs in.
template <SystemId Id> struct Probe : WorldSystem {
    static constexpr SystemId kId = Id;
    static constexpr PhaseSet kPhases = ~PhaseSet{0};
    Calls* out;
    explicit Probe(Calls* o) : out(o) {}
    void Run(FramePhase phase, World&) override {
        out->push_back(std::to_string(static_cast<int>(phase)) + "." + std::to_string(static_cast<int>(Id)));
    }
};

struct Writer : Component {
    // Must be set before the first step, as the hooks write through it without a check.
    Calls* out = nullptr;
    void Update() override { out->push_back("Update"); }
    void LateUpdate() override { out->push_back("LateUpdate"); }
};

TEST(FrameOrder, SystemsRunByPhaseThenByTheirFixedPlaceWhateverWasMadeFirst) {
    // Both creation orders must give the same list, which shows that a system's place comes from
    // its id.
    for (bool reversed : {false, true}) {
        test::TestWorld tw{0.02}; // one fixed step a frame
        Calls calls;
        World& w = tw.world();
        if (reversed) {
            w.EnsureSystem<Probe<SystemId::Animation>>(&calls);
            w.EnsureSystem<Probe<SystemId::Navigation>>(&calls);
        } else {
            w.EnsureSystem<Probe<SystemId::Navigation>>(&calls);
            w.EnsureSystem<Probe<SystemId::Animation>>(&calls);
        }
        GameObject::Create("W")->AddComponent<Writer>()->out = &calls;
        tw.Step();
        std::vector<std::string> expected;
        // With one fixed step a frame each phase comes up once, so the expected list can walk the
        // enum. Component hooks go in ahead of the probes: the Update phase reads Update, then
        // navigation, then animation.
        for (int p = 0; p < static_cast<int>(FramePhase::Count); ++p) {
            if (p == static_cast<int>(FramePhase::Update)) expected.push_back("Update");
            if (p == static_cast<int>(FramePhase::LateUpdate)) expected.push_back("LateUpdate");
            for (SystemId id : {SystemId::Navigation, SystemId::Animation})
                expected.push_back(std::to_string(p) + "." + std::to_string(static_cast<int>(id)));
        }
        EXPECT_EQ(calls, expected) << (reversed ? "animation made first" : "navigation made first");
    }
}

TEST(FrameOrder, EngineSystemsKeepTheirPhases) {
    // Rows stand in ascending id order and are matched by index with the sets below, so a new
    // system needs its entry at the same place in both.
    struct Case {
        const char* name;
        SystemId id;
        PhaseSet phases;
    } cases[] = {
        {"physics", PhysicsWorld::kId, PhysicsWorld::kPhases},
        {"input", InputWorld::kId, InputWorld::kPhases},
        {"navigation", NavWorld::kId, NavWorld::kPhases},
        {"animation", AnimationWorld::kId, AnimationWorld::kPhases},
        {"tweens", TweenWorld::kId, TweenWorld::kPhases},
        {"audio", AudioWorld::kId, AudioWorld::kPhases},
        {"render", RenderWorld::kId, RenderWorld::kPhases},
    };
    // Audio takes two phases. It shares EndOfFrame with rendering, where its lower id puts it
    // first.
    const PhaseSet expected[] = {
        PhaseBit(FramePhase::FixedStep),  PhaseBit(FramePhase::Input),
        PhaseBit(FramePhase::Navigation), PhaseBit(FramePhase::Animation),
        PhaseBit(FramePhase::Tweens),     PhaseBit(FramePhase::EndOfFrame) | PhaseBit(FramePhase::Present),
        PhaseBit(FramePhase::EndOfFrame)};
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].phases, expected[i]) << cases[i].name;
        // Comparing neighbours is enough to prove the whole order, and the strict comparison also
        // rules out two systems with the same id.
        if (i > 0) {
            EXPECT_LT(cases[i - 1].id, cases[i].id) << cases[i].name << " runs after " << cases[i - 1].name;
        }
    }
}

// The frame order written for game code names the phases World::Step runs, in its order.
TEST(FrameOrder, TheEngineDocListsThePhasesOfTheTable) {
    const auto path = std::filesystem::path(ZUNO_SOURCE_DIR) / "docs/engine.md";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::vector<std::string> listed;
    const std::regex item(R"(^\d+\. \*\*([^*]+)\*\*)");
    bool inFrame = false;
    for (std::string line; std::getline(in, line);) {
        // Each second-level heading switches the section on or off, while deeper headings don't
        // match the prefix and leave it as it is. If the section were renamed, nothing would be
        // listed and the comparison would fail.
        if (line.starts_with("## ")) inFrame = line == "## The world and the frame";
        std::smatch m;
        // The match points into line, so the name is copied out before the next line is read.
        if (inFrame && std::regex_search(line, m, item)) listed.push_back(m[1]);
    }
    std::vector<std::string> phases;
    for (const PhaseEntry& p : kFrameOrder) phases.push_back(p.name);
    EXPECT_EQ(listed, phases) << path;
}

// Holds the thread in the hooks it is told to, so the time shows in their phase.
struct Slow : Component {
    // sleep_for waits at least the given time but may take longer, so the tests can rely on lower
    // bounds for the phase that sleeps.
    std::chrono::milliseconds fixed{0}, update{0};
    void FixedUpdate() override { std::this_thread::sleep_for(fixed); }
    void Update() override { std::this_thread::sleep_for(update); }
};

float Ms(const PhaseTimes& t, FramePhase p) {
    return t.ms[static_cast<size_t>(p)];
}

TEST(FramePhaseTiming, EachPhaseGetsTheTimeSpentInItAndEveryFixedStepCounts) {
    test::TestWorld tw{0.06}; // three fixed steps a frame
    Slow* slow = GameObject::Create("Slow")->AddComponent<Slow>();
    slow->fixed = std::chrono::milliseconds(2);
    slow->update = std::chrono::milliseconds(5);
    World& w = tw.world();
    tw.Step();
    EXPECT_EQ(w.frameProfile().frames, 0) << "untimed until someone asks";
    EXPECT_EQ(w.frameProfile().last.Total(), 0);

    w.SetPhaseTiming(true);
    tw.Step();
    const PhaseTimes& last = w.frameProfile().last;
    EXPECT_EQ(w.frameProfile().frames, 1);
    EXPECT_GE(Ms(last, FramePhase::FixedStep), 6) << "three steps of 2 ms";
    EXPECT_GE(Ms(last, FramePhase::Update), 5);
    EXPECT_LT(Ms(last, FramePhase::LateUpdate), Ms(last, FramePhase::Update));
    EXPECT_GE(last.Total(), 11);
}

TEST(FramePhaseTiming, TheMaxKeepsASlowFrameAndTurningTimingOnAgainStartsAfresh) {
    test::TestWorld tw;
    Slow* slow = GameObject::Create("Slow")->AddComponent<Slow>();
    World& w = tw.world();
    w.SetPhaseTiming(true);
    slow->update = std::chrono::milliseconds(8);
    tw.Step();
    // One slow frame, then three quick ones: last falls, max stays, and the average lands between
    // them. A plain mean of 8, 0, 0 and 0 would be 2 ms.
    slow->update = std::chrono::milliseconds(0);
    tw.Step(3);
    const FrameProfile& p = w.frameProfile();
    EXPECT_EQ(p.frames, 4);
    EXPECT_LT(Ms(p.last, FramePhase::Update), 8);
    EXPECT_GE(Ms(p.max, FramePhase::Update), 8);
    EXPECT_GT(Ms(p.average, FramePhase::Update), Ms(p.last, FramePhase::Update));
    EXPECT_LT(Ms(p.average, FramePhase::Update), Ms(p.max, FramePhase::Update));

    // Switching off keeps the numbers gathered so far. Switching on again is what clears them,
    // before another frame has run.
    w.SetPhaseTiming(false);
    tw.Step();
    EXPECT_EQ(w.frameProfile().frames, 4) << "off, frames go unmeasured";
    w.SetPhaseTiming(true);
    EXPECT_EQ(w.frameProfile().frames, 0);
    EXPECT_EQ(w.frameProfile().max.Total(), 0);
}

// Makes every engine system from inside one phase of a world that had none of them.
struct Maker : WorldSystem {
    // Takes the physics slot, the lowest of the engine ids compared above, so the systems it makes
    // belong after it in the order being run. Physics itself is not among those made.
    static constexpr SystemId kId = SystemId::Physics;
    static constexpr PhaseSet kPhases = ~PhaseSet{0};
    FramePhase when;
    int made = 0;
    explicit Maker(FramePhase p) : when(p) {}
    void Run(FramePhase phase, World& world) override {
        // The count is raised only in the chosen phase, because || stops early in the others. It
        // is 0 the first time, so the systems are made; in the next frame it is 1 and Run returns.
        if (phase != when || made++) return;
        InputWorld::For(world);
        NavWorld::For(world);
        AnimationWorld::For(world);
        TweenWorld::For(world);
        AudioWorld::For(world);
        RenderWorld::For(world);
    }
};

TEST(FrameOrder, ASystemFirstNeededInsideAPhaseIsSafeAndTakesItsPlace) {
    for (int p = 0; p < static_cast<int>(FramePhase::Count); ++p) {
        const auto phase = static_cast<FramePhase>(p);
        test::TestWorld tw{0.02};
        World& w = tw.world();
        w.EnsureSystem<Maker>(phase);
        // The first step makes the systems partway through a frame, and the second runs a whole
        // frame with them in place.
        tw.Step(2);
        EXPECT_NE(w.GetSystem<TweenWorld>(), nullptr) << "phase " << p;
        EXPECT_NE(w.GetSystem<RenderWorld>(), nullptr) << "phase " << p;
    }
}

// The first tween and the first sound of a world, started by a trigger contact in the physics step.
struct StartsFirstTween : Component {
    std::shared_ptr<AudioClip> clip = AudioClip::Create("Pickup", 0.5f);
    void OnTriggerEnter(Collider&) override {
        // The duration equals one frame of the test's world, so the tween can reach its end scale
        // in the frame that starts it.
        TweenScale(transform(), 2, 0.02f);
        AudioSource::PlayClipAtPoint(clip, transform().position());
    }
};

TEST(FrameOrder, ATriggerContactMayStartTheWorldsFirstTweenAndSound) {
    test::TestWorld tw{0.02};
    GameObject* zone = GameObject::Create("Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    zone->AddComponent<StartsFirstTween>();
    GameObject* ball = GameObject::Create("Ball");
    // Up here the ball is clear of the zone, so the first step brings no contact. Being kinematic,
    // it doesn't fall and stays until the test moves it.
    ball->transform().SetPosition({0, 3, 0});
    ball->AddComponent<SphereCollider>()->radius = 0.25f;
    ball->AddComponent<Rigidbody>()->isKinematic = true;
    tw.Step();
    // GetSystem only looks, while For creates, so this check doesn't make the system itself.
    ASSERT_EQ(tw.world().GetSystem<TweenWorld>(), nullptr);
    ball->transform().SetPosition({0, 0, 0});
    tw.Step();
    ASSERT_NE(AudioWorld::Find(tw.world()), nullptr);
    EXPECT_EQ(AudioWorld::Find(tw.world())->CountPlays("Pickup"), 1);
    EXPECT_EQ(zone->transform().localScale(), Vector3::one() * 2) << "the tween ran in the same frame";
}

} // namespace
