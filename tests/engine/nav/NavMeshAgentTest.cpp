/*
 * Steps a small world at 60 frames a second and checks how an agent plans, walks, brakes, refuses
 * targets and copes with changes around it. The fixture loads the arena with one agent, Walker, at
 * (-8, 0, -8); the tests give it a destination or a path, step the world, then read back position,
 * velocity, path state and log. Arrival shows as the agent no longer having a path, so the waiting
 * helper polls for that after each step. Tests that loop share one world between rounds: those
 * that drive Walker in each round warp it first, and log counts add up over the rounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavWorld.h"
#include "engine/testing/TestWorld.h"
#include "tests/engine/nav/NavTestScene.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
const Vector3 kStart{-8, 0, -8};
const Vector3 kGoal{8, 0, -8};

// Leaves height out, so a small vertical offset of the agent cannot fail a check on where it
// arrived.
float FlatDistance(Vector3 a, Vector3 b) {
    return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z});
}

struct NavAgent : ::testing::Test {
    test::TestWorld tw{kDt};
    NavMeshAgent* agent = nullptr;

    void SetUp() override {
        // The position here repeats kStart by value, so the two must change together. Speed 3.5
        // and acceleration 8 set the figures the tests rely on: full speed after 3.5 / 8 = 0.44 s,
        // and 3.5² / (2 · 8) = 0.77 m to brake. A failed assertion in SetUp keeps the test body
        // from running.
        ASSERT_TRUE(tw.LoadJson(test::Scene(test::ArenaSurface() + R"(, {"name": "Walker",
            "transform": {"position": [-8, 0, -8]},
            "components": [{"type": "NavMeshAgent", "fields": {"speed": 3.5, "acceleration": 8}}]})")))
            << tw.log().Text();
        agent = tw.Find<NavMeshAgent>();
        ASSERT_TRUE(agent);
    }
    Vector3 Position() const { return agent->transform().position(); }
    // Steps until the agent has arrived; false if it has not within the time.
    bool WalkUntilArrived(double seconds = 10) {
        // The cast truncates, and 1/60 as a float lies a hair above the true value, so 10 s gives
        // 599 steps, not 600.
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            tw.Step();
            // An agent that had no path to begin with also counts as arrived after the first step,
            // so callers check that a destination was accepted before they wait.
            if (!agent->hasPath()) return true;
        }
        return false;
    }
    // Agents without a path count too: the removal test expects 2 while Walker has not been sent
    // anywhere.
    size_t AgentsMoving() { return tw.world().GetSystem<NavWorld>()->agentCount(); }
};

struct ArrivalCase {
    const char* name;
    float stoppingDistance;
    // True plans with CalculatePath and hands the result to SetPath; false goes through
    // SetDestination. Both must give the same walk.
    bool viaCalculatePath;
};
// GoogleTest finds this overload by argument type and prints the case's name in its messages
// instead of its raw bytes.
void PrintTo(const ArrivalCase& c, std::ostream* os) {
    *os << c.name;
}

class NavAgentArrival : public NavAgent, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(NavAgentArrival, ReachesItsDestinationAtItsSpeedAndComesToRest) {
    const ArrivalCase& c = GetParam();
    agent->stoppingDistance = c.stoppingDistance;
    if (c.viaCalculatePath) {
        NavMeshPath path;
        ASSERT_TRUE(agent->CalculatePath(kGoal, path));
        EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
        EXPECT_FALSE(agent->hasPath()) << "planning alone does not move the agent";
        ASSERT_TRUE(agent->SetPath(path));
    } else {
        ASSERT_TRUE(agent->SetDestination(kGoal));
    }
    EXPECT_TRUE(agent->hasPath());
    // Start and goal differ only in x, from -8 to 8, and the block lies off that line, so the way
    // is a straight 16 m. The distance runs to the goal itself, also when the agent is to stop 1.5
    // m short.
    EXPECT_NEAR(agent->remainingDistance(), 16, 0.2f);
    EXPECT_LT(FlatDistance(agent->destination(), kGoal), 0.05f);

    Vector3 prev = Position();
    // A firstSpeed of -1 means not yet measured; a speed cannot be negative, so the first frame
    // fills it in and later ones leave it.
    float worstOverspeed = 0, worstVelocityError = 0, firstSpeed = -1;
    bool sawTravel = false, arrived = false;
    // 600 frames are 10 s, about twice what the walk needs: 16 / 3.5 + 3.5 / 8 = 5 s.
    for (int frame = 0; frame < 600 && !arrived; ++frame) {
        tw.Step();
        Vector3 pos = Position();
        Vector3 moved = pos - prev;
        // One frame may cover at most 3.5 / 60 = 0.058 m.
        worstOverspeed = std::max(worstOverspeed, moved.magnitude() - agent->speed * kDt);
        worstVelocityError = std::max(worstVelocityError, (agent->velocity() - moved / kDt).magnitude());
        if (firstSpeed < 0) firstSpeed = agent->velocity().magnitude();
        // Only the middle of the way is looked at, since speeding up and braking take less than a
        // metre each near the ends.
        if (pos.x > -4 && pos.x < 4)
            sawTravel |= agent->velocity().x > 0.5f * agent->speed && std::fabs(agent->velocity().z) < 0.1f;
        prev = pos;
        arrived = !agent->hasPath();
    }
    ASSERT_TRUE(arrived);
    EXPECT_LE(worstOverspeed, 1e-4f) << "never faster than its speed";
    EXPECT_LE(worstVelocityError, 1e-3f) << "velocity is the motion over the frame";
    // After one frame that allows 8 / 60 = 0.13 m/s.
    EXPECT_LE(firstSpeed, agent->acceleration * kDt + 1e-4f) << "it speeds up at its acceleration";
    EXPECT_TRUE(sawTravel) << "on the way it moves toward the goal";

    float left = FlatDistance(Position(), kGoal);
    EXPECT_LE(left, c.stoppingDistance + 0.05f);
    // For StoppingShort the two bounds leave 1.25 to 1.55 m to the goal. With a stopping distance
    // of 0 this one holds by itself and the upper bound does the work.
    EXPECT_GE(left, c.stoppingDistance - 0.25f) << "it brakes to rest where the stopping distance begins";
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    Vector3 rest = Position();
    tw.Step(30);
    EXPECT_LT(agent->velocity().magnitude(), 1e-3f);
    EXPECT_LT(Vector3::Distance(Position(), rest), 0.02f);
    // The goal lies toward +x; a dot product over 0.99 means facing within about 8° of it.
    EXPECT_GT(Vector3::Dot(agent->transform().forward(), Vector3::right()), 0.99f)
        << "it turned toward its motion";
}

INSTANTIATE_TEST_SUITE_P(Nav, NavAgentArrival,
                         ::testing::Values(ArrivalCase{"Destination", 0, false},
                                           ArrivalCase{"StoppingShort", 1.5f, false},
                                           ArrivalCase{"ComputedPath", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavAgent, ResetPathAndIsStoppedBrakeItToAStop) {
    for (bool reset : {true, false}) {
        SCOPED_TRACE(reset ? "ResetPath" : "isStopped");
        // The second round must start from the same place and at rest, not from where the first
        // one braked.
        ASSERT_TRUE(agent->Warp(kStart));
        ASSERT_TRUE(agent->SetDestination(kGoal));
        tw.StepSeconds(1.5);
        // Full speed is reached after 0.44 s, so by 1.5 s the agent is cruising and the braking
        // check below starts from close to 3.5 m/s.
        ASSERT_GT(agent->velocity().magnitude(), 3);
        Vector3 atStop = Position();
        if (reset)
            agent->ResetPath();
        else
            agent->isStopped = true;
        tw.StepSeconds(1);
        // Braking from 3.5 m/s at 8 m/s² takes 0.77 m, which leaves 0.13 m of slack.
        EXPECT_LT(Position().x - atStop.x, 0.9f) << "within its braking distance";
        Vector3 rest = Position();
        tw.StepSeconds(0.5);
        EXPECT_EQ(agent->velocity(), Vector3::zero());
        EXPECT_LT(Vector3::Distance(Position(), rest), 1e-4f);
        EXPECT_EQ(agent->hasPath(), !reset) << "a stopped agent keeps its path";
        if (!reset) {
            // Clearing the flag is enough to go on: no new destination is given, so the kept path
            // must carry the agent to the goal.
            agent->isStopped = false;
            EXPECT_TRUE(WalkUntilArrived());
            EXPECT_LT(FlatDistance(Position(), kGoal), 0.05f);
        }
    }
}

// A target that is not finite is refused and changes nothing. A finite one that cannot be reached
// is accepted with a partial path, which ends at a place the agent can stand on.
TEST_F(NavAgent, RefusedAndUnreachableTargets) {
    struct Case {
        const char* name;
        Vector3 target;
        bool accepted;
        // Judges where a partial walk ended. The floor ends at z = 10, so toward the island the
        // agent must stop between 8.5 and 10; the block reaches 2 m from its centre, so there it
        // must end more than 2.3 m away along x or z. Refused cases leave it null, as the loop
        // goes on before the call.
        bool (*endOk)(Vector3 end);
    } cases[] = {
        {"not a number", {kNaN, 0, 0}, false, nullptr},
        {"infinite", {0, kInf, 0}, false, nullptr},
        {"island beyond the gap", {0, 0, 16}, true, [](Vector3 e) { return e.z < 10 && e.z > 8.5f; }},
        {"inside the block",
         {5, 0, 5},
         true,
         [](Vector3 e) { return std::fabs(e.x - 5) > 2.3f || std::fabs(e.z - 5) > 2.3f; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(agent->Warp({0, 0, 0}));
        // Gives the agent a good path first, so that a refused target can be seen to leave it in
        // place.
        ASSERT_TRUE(agent->SetDestination({-6, 0, 0}));
        NavMeshPath path;
        EXPECT_EQ(agent->CalculatePath(c.target, path), c.accepted);
        EXPECT_EQ(path.status(),
                  c.accepted ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathInvalid);
        // Only an invalid path has to be refused here. SetPath stands left of the && and so runs
        // in every case, but for an accepted target its result is not judged.
        EXPECT_FALSE(agent->SetPath(path) && !c.accepted);
        EXPECT_EQ(agent->SetDestination(c.target), c.accepted);
        if (!c.accepted) {
            EXPECT_LT(FlatDistance(agent->destination(), {-6, 0, 0}), 0.05f) << "the old path stays";
            continue;
        }
        EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
        ASSERT_TRUE(WalkUntilArrived());
        EXPECT_TRUE(c.endOk(Position())) << Position().x << ", " << Position().z;
        // The status outlives the path: after arrival it still tells that the target itself was
        // not reached.
        EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    }
    // Refused targets are reported through the return value alone, without a warning.
    EXPECT_EQ(tw.log().Count(LogLevel::Warning), 0) << tw.log().Text();
}

TEST_F(NavAgent, RemovingTheAgentMidPathLeavesNothingBehind) {
    enum Mode { Component, Object, DisabledFirst };
    // Takes the agent away by its component, with its whole object, and after it was already
    // disabled.
    for (Mode mode : {Component, Object, DisabledFirst}) {
        SCOPED_TRACE(mode);
        GameObject* go = GameObject::Create("Goner");
        go->transform().SetPosition(kStart);
        auto* a = go->AddComponent<NavMeshAgent>();
        ASSERT_TRUE(a->SetDestination(kGoal));
        tw.StepSeconds(0.5);
        ASSERT_EQ(AgentsMoving(), 2u);
        // The handles turn false once their target is destroyed, while the raw pointers would
        // dangle and must not be read after that.
        Ref<NavMeshAgent> ref(a);
        Ref<GameObject> obj(go);
        if (mode == DisabledFirst) a->SetEnabled(false);
        if (mode == Object)
            Destroy(go);
        else
            Destroy(a);
        // Destroy takes effect by the end of the frame, so one step is needed before the handles
        // and the count show it.
        tw.Step();
        EXPECT_FALSE(ref);
        EXPECT_EQ(AgentsMoving(), 1u);
        if (mode == Object) {
            EXPECT_FALSE(obj);
            continue;
        }
        ASSERT_TRUE(obj);
        Vector3 left = go->transform().position();
        tw.Step(30);
        EXPECT_EQ(go->transform().position(), left) << "nothing moves the object any more";
        // Only the component went in these modes, so the object is cleared away before the next
        // round makes another Goner.
        Destroy(go);
    }
    EXPECT_TRUE(agent->SetDestination(kGoal)) << "the other agent is untouched";
    EXPECT_TRUE(WalkUntilArrived());
}

TEST_F(NavAgent, ADisabledAgentStandsStillAndTakesUpWhenEnabledAgain) {
    ASSERT_TRUE(agent->SetDestination(kGoal));
    tw.StepSeconds(1);
    agent->SetEnabled(false);
    Vector3 held = Position();
    // This refused call accounts for the one message counted at the end.
    EXPECT_FALSE(agent->SetDestination(kGoal));
    tw.StepSeconds(0.5);
    EXPECT_EQ(Position(), held);
    EXPECT_EQ(agent->velocity(), Vector3::zero());
    // Disabling drops the path instead of pausing it, which is why a new destination is set after
    // enabling.
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->isOnNavMesh());

    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination(kGoal));
    EXPECT_TRUE(WalkUntilArrived());
    EXPECT_LT(FlatDistance(Position(), kGoal), 0.05f);
    EXPECT_EQ(tw.log().Count("needs an enabled agent"), 1) << tw.log().Text();
}

TEST_F(NavAgent, AnAgentAddedAfterTheMeshWasBuiltWalks) {
    // Lets the world run first, so that the agent joins a mesh already in use. It starts 0.2 m
    // above the floor and must still count as on the mesh at once, before a step.
    tw.Step(5);
    GameObject* go = GameObject::Create("Latecomer");
    go->transform().SetPosition({0, 0.2f, -8});
    auto* late = go->AddComponent<NavMeshAgent>();
    EXPECT_TRUE(late->isOnNavMesh());
    ASSERT_TRUE(late->SetDestination({0, 0, 8}));
    for (int i = 0; i < 600 && late->hasPath(); ++i) tw.Step();
    EXPECT_FALSE(late->hasPath());
    EXPECT_LT(FlatDistance(go->transform().position(), {0, 0, 8}), 0.05f);
}

TEST_F(NavAgent, AnAgentOffTheMeshWarnsOnceAndWaits) {
    GameObject* go = GameObject::Create("Stray");
    go->transform().SetPosition({40, 0, 40});
    auto* stray = go->AddComponent<NavMeshAgent>();
    tw.Step(30);
    EXPECT_FALSE(stray->isOnNavMesh());
    NavMeshPath path;
    // Six refused calls over three frames, on top of 30 idle steps, must add up to a single
    // warning.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(stray->SetDestination({0, 0, 0}));
        EXPECT_FALSE(stray->CalculatePath({0, 0, 0}, path));
        EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
        tw.Step();
    }
    EXPECT_EQ(tw.log().Count("NavMeshAgent on 'Stray' is not on a navigation mesh"), 1) << tw.log().Text();
    EXPECT_EQ(tw.log().Count(LogLevel::Warning), 1) << tw.log().Text();
    EXPECT_EQ(go->transform().position(), Vector3(40, 0, 40));
    EXPECT_EQ(stray->velocity(), Vector3::zero());
    // Without a mesh under it the distance left is infinite, not 0, which would read as having
    // arrived.
    EXPECT_TRUE(std::isinf(stray->remainingDistance()));

    EXPECT_FALSE(stray->Warp({kNaN, 0, 0}));
    // A refused warp leaves the agent usable: the next one puts it on the mesh, and it then
    // accepts destinations.
    ASSERT_TRUE(stray->Warp({0, 0, 0}));
    EXPECT_TRUE(stray->isOnNavMesh());
    EXPECT_TRUE(stray->SetDestination({0, 0, -5}));
}

TEST_F(NavAgent, KeepsGoingWhenTheMeshOrItsPoseChangeUnderIt) {
    enum Mode { Rebuilt, MovedByScript, SurfaceSwitchedOff };
    for (Mode mode : {Rebuilt, MovedByScript, SurfaceSwitchedOff}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(agent->Warp(kStart));
        ASSERT_TRUE(agent->SetDestination(kGoal));
        tw.StepSeconds(1);
        auto* surface = tw.Find<NavMeshSurface>();
        if (mode == Rebuilt) {
            ASSERT_TRUE(surface->BuildNavMesh());
        } else if (mode == MovedByScript) {
            // Goes through the transform and not Warp, so the agent has to notice the new position
            // and plan again from there.
            agent->transform().SetPosition({-6, 0, 0});
        } else {
            surface->SetEnabled(false);
            tw.Step(10);
            EXPECT_FALSE(agent->isOnNavMesh());
            EXPECT_EQ(agent->velocity(), Vector3::zero());
            EXPECT_EQ(tw.log().Count("NavMeshAgent on 'Walker' is not on a navigation mesh"), 1);
            // No destination is set again in this round: the agent must have kept its own through
            // the ten steps without a mesh.
            surface->SetEnabled(true);
        }
        Vector3 from = Position();
        ASSERT_TRUE(WalkUntilArrived()) << "it carries on toward the same destination";
        EXPECT_LT(FlatDistance(Position(), kGoal), 0.05f);
        if (mode == MovedByScript) {
            EXPECT_LT(std::fabs(from.z), 0.05f) << "from where the script put it";
        }
    }
}

TEST_F(NavAgent, StandsStillWhileGameTimeDoes) {
    ASSERT_TRUE(agent->SetDestination(kGoal));
    tw.StepSeconds(0.5);
    // Frames keep coming at scale 0 but game time does not advance. The scale has to go back to 1
    // before the wait below, or the agent could not arrive.
    Time::SetTimeScale(0);
    Vector3 held = Position();
    tw.Step(30);
    EXPECT_EQ(Position(), held);
    EXPECT_TRUE(agent->hasPath());
    Time::SetTimeScale(1);
    EXPECT_TRUE(WalkUntilArrived());
    EXPECT_LT(FlatDistance(Position(), kGoal), 0.05f);
}

} // namespace
