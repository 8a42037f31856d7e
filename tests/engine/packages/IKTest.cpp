/*
 * Checks that AimIK and LookAtIK turn a bone towards a target by a given weight without piling up
 * their own results. The fixture parents a spine to a turned body, puts the solver on the body and
 * measures in degrees how far the spine's forward axis misses the goal. Typed tests run the shared
 * rules on both solvers, while the half weight and loading from content are tested on AimIK. Poses
 * are written between steps, and each step solves from the latest one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/packages/AimIK.h"
#include "engine/packages/LookAtIK.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {

float AngleBetween(Vector3 a, Vector3 b) {
    float c = Vector3::Dot(a.normalized(), b.normalized());
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN,
    // hence the clamp. The factor turns radians into degrees.
    return std::acos(std::fmax(-1.0f, std::fmin(1.0f, c))) * 57.29578f;
}

// A spine under a turned body, and a target off to the side and ahead.
struct IKFixture : ::testing::Test {
    // Declared first because members are initialised in order, and the objects below are created
    // after the world exists.
    test::TestWorld tw{0.1};
    Transform& body = GameObject::Create("Body")->transform();
    Transform& spine = GameObject::Create("Spine")->transform();
    Transform& goal = GameObject::Create("Goal")->transform();
    Quaternion pose = Quaternion::Euler(10, 0, 0);
    IKFixture() {
        body.SetRotation(Quaternion::Euler(0, 30, 0));
        spine.SetParent(&body, false);
        spine.SetLocalPosition({0, 1, 0});
        spine.SetLocalRotation(pose);
        goal.SetPosition({4, 3, 5});
    }
    // The component sits on the body but drives the spine, so the solved bone need not be the
    // solver's own object.
    template <class T> T& Solver(float weight) {
        auto* ik = body.gameObject().AddComponent<T>();
        ik->solver.transform = &spine;
        ik->target = &goal;
        ik->weight = weight;
        return *ik;
    }
    float Miss() const { return AngleBetween(spine.forward(), goal.position() - spine.position()); }
};

// Inside the typed tests the base class depends on the template parameter, so its members are
// reached through this->.
template <class T> struct IKTyped : IKFixture {};
using Solvers = ::testing::Types<AimIK, LookAtIK>;
TYPED_TEST_SUITE(IKTyped, Solvers);

TYPED_TEST(IKTyped, WeightZeroChangesNothingAndOnePointsAtTheTarget) {
    auto& ik = this->template Solver<TypeParam>(0);
    this->tw.Step(3);
    EXPECT_EQ(this->spine.localRotation(), this->pose);

    ik.weight = 1;
    this->tw.Step(3); // no build-up from frame to frame
    EXPECT_LT(this->Miss(), 0.05f);
    // Being upright is asked of LookAtIK alone; AimIK is held only to its aim.
    if (std::is_same_v<TypeParam, LookAtIK>) {
        EXPECT_NEAR(this->spine.right().y, 0, 1e-4f); // upright
    }

    this->goal.SetPosition({-3, 0, 2});
    this->tw.Step();
    EXPECT_LT(this->Miss(), 0.05f);

    ik.weight = 0;
    this->tw.Step();
    // The comparison is exact: at weight 0 the original pose is back, not a solved one that
    // happens to be near it.
    EXPECT_EQ(this->spine.localRotation(), this->pose);

    ik.weight = 1;
    this->tw.Step();
    // No step follows, so disabling itself has to restore the pose.
    ik.SetEnabled(false);
    EXPECT_EQ(this->spine.localRotation(), this->pose);
}

TEST_F(IKFixture, HalfWeightTurnsHalfWayFromThePoseOfEachFrame) {
    auto& ik = Solver<AimIK>(0.5f);
    float before = Miss();
    // Five frames must still leave half the miss. A solver that started from its own last result
    // would halve it each time, down to 1/32.
    tw.Step(5);
    EXPECT_NEAR(Miss(), before / 2, 0.05f);

    // An animation writing a new pose every frame: the solver starts from that pose.
    Quaternion animated = Quaternion::Euler(-20, 15, 0);
    spine.SetLocalRotation(animated);
    float fromAnimated = Miss();
    tw.Step();
    EXPECT_NEAR(Miss(), fromAnimated / 2, 0.05f);
    // The pose that returns is the animated one, which shows the solver did not hold on to the
    // pose from before.
    ik.weight = 0;
    tw.Step();
    EXPECT_EQ(spine.localRotation(), animated);
}

TEST_F(IKFixture, WithoutATargetAimsAtTheSolverPositionAndReadsFromContent) {
    // The arm stands at (0, 1, 0) and ikPosition at (0, 5, 0), so the aim is straight up. Since
    // the axis is (1, 0, 0), it is the arm's right vector that must point there.
    tw.LoadJson(R"({"objects": [
        {"name": "Rig", "components": [{"type": "AimIK", "fields": {
            "weight": 1, "solver": {"transform": {"ref": "#arm"}, "axis": [1, 0, 0], "ikPosition": [0, 5, 0]}}}],
         "children": [{"id": "arm", "name": "Arm", "transform": {"position": [0, 1, 0]}}]}]})");
    Transform* arm = tw.Find("Rig/Arm") ? &tw.Find("Rig/Arm")->transform() : nullptr;
    ASSERT_TRUE(arm) << tw.log().Text();
    tw.Step();
    EXPECT_LT(AngleBetween(arm->right(), Vector3::up()), 0.05f);
}

} // namespace
