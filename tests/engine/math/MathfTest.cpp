/*
 * Checks the scalar, angle and vector helpers in Mathf, along with Vector3's Slerp, against
 * hand-computed results and general bounds. Simple helpers are driven by small local case tables.
 * The smoothing tests call SmoothDamp in a loop, feeding back both the position and the velocity
 * it updates by reference, and check each step as well as where it ends. The closing tests cover
 * turning between directions and NaN input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(MathfTest, DeltaAngleIsTheShortestSignedTurn) {
    struct Case {
        float current, target, expected;
    };
    // From -1000 to 1000 is 2000 degrees, which leaves 200 after five full turns, so the short way
    // is -160. An exact half turn comes out as +180, not -180.
    for (Case c : {Case{0, 90, 90}, Case{0, 270, -90}, Case{350, 10, 20}, Case{10, 350, -20},
                   Case{0, 180, 180}, Case{720, 30, 30}, Case{-1000, 1000, -160}, Case{45, 45, 0}}) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.expected, 1e-3f)
            << c.current << " -> " << c.target;
    }
}

TEST(MathfTest, AngleHelpersWrapAcrossZero) {
    // The result is not wrapped back into 0 to 360: 350 plus half of the 20 degree turn is 360.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-3f);
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.5f), 0.0f, 1e-3f);
    EXPECT_NEAR(Mathf::LerpAngle(0, 90, 2.0f), 90.0f, 1e-3f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-3f);
    // The step of 30 is larger than the 20 degree gap, so the target itself comes back, as 10 and
    // not as 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 30), 10.0f, 1e-3f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(10, 350, 5), 5.0f, 1e-3f);
}

TEST(MathfTest, RepeatAndPingPongWrapIntoRange) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // PingPong has a period of twice the length: 3.5 with length 2 is on the way back, 4 - 3.5 =
    // 0.5. Negative times wrap upwards, so Repeat turns -0.5 into 1.5. A zero length gives 0
    // instead of dividing by it.
    for (Case c : {Case{0.5f, 2, 0.5f, 0.5f}, Case{2.5f, 2, 0.5f, 1.5f}, Case{3.5f, 2, 1.5f, 0.5f},
                   Case{-1, 2, 1, 1}, Case{-0.5f, 2, 1.5f, 0.5f}, Case{4, 2, 0, 0}, Case{5, 0, 0, 0}}) {
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f) << c.t << " / " << c.length;
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t << " / " << c.length;
    }
    // Neighbouring floats near 1e30 are much further apart than 360, so no exact remainder is
    // expected, only a result in range. The upper bound lets 360 itself through.
    float huge = Mathf::Repeat(1e30f, 360);
    EXPECT_GE(huge, 0.0f);
    EXPECT_LE(huge, 360.0f);
}

TEST(MathfTest, MoveTowardsNeverPassesTheTarget) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    for (Case c :
         {Case{0, 10, 3, 3}, Case{0, 10, 20, 10}, Case{10, 0, 3, 7}, Case{5, 5, 1, 5}, Case{0, 10, 10, 10}}) {
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.expected);
    }
    // The offset (3, 4, 0) has length 5, so a step of 2.5 covers half of it.
    EXPECT_EQ(Mathf::MoveTowards(Vector3{0, 0, 0}, Vector3{3, 4, 0}, 2.5f), (Vector3{1.5f, 2, 0}));
    EXPECT_EQ(Mathf::MoveTowards(Vector3{0, 0, 0}, Vector3{3, 4, 0}, 5.0f), (Vector3{3, 4, 0}));
    // With no distance left, dividing by the length would give NaN.
    EXPECT_EQ(Mathf::MoveTowards(Vector3{1, 1, 1}, Vector3{1, 1, 1}, 0.0f), (Vector3{1, 1, 1}));
    EXPECT_EQ(Mathf::MoveTowards(Vector2{0, 0}, Vector2{0, 4}, 1.0f), (Vector2{0, 1}));
    EXPECT_EQ(Mathf::MoveTowards(Vector2{0, 0}, Vector2{0, 4}, 9.0f), (Vector2{0, 4}));
}

TEST(MathfTest, InterpolationClampsWhereItShould) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 1.5f), 4);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 9), 1);
    // An empty range has no position inside it, so 0 is the answer rather than 0 / 0.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(3, 3, 3), 0);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
    // The weight is 3 * 0.25² - 2 * 0.25³ = 0.15625, times the range of 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, -1), 0);
    EXPECT_FLOAT_EQ(Mathf::Clamp(-1.0f, 0.0f, 1.0f), 0);
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    EXPECT_FLOAT_EQ(Mathf::Sign(0), 1);
    EXPECT_FLOAT_EQ(Mathf::Sign(-0.1f), -1);
    // The sum rounds to the very next float above 1.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

struct DampCase {
    float from, to, smoothTime, dt, initialVelocity;
};
void PrintTo(const DampCase& c, std::ostream* os) {
    *os << "from " << c.from << " to " << c.to << " in " << c.smoothTime << " s, steps of " << c.dt
        << " s, starting at " << c.initialVelocity << " per second";
}

class MathfSmoothDampTest : public ::testing::TestWithParam<DampCase> {};

// Runs the smoothing long enough to settle and checks every step. The assertions are fatal, so a
// bad step ends the test instead of repeating the failure for the rest of the loop.
TEST_P(MathfSmoothDampTest, ConvergesWithoutOvershoot) {
    const DampCase& c = GetParam();
    float x = c.from, velocity = c.initialVelocity;
    // Multiplying by this sign makes a single comparison work for rising and falling moves: a
    // positive product means x is beyond the target.
    float direction = c.to > c.from ? 1.0f : -1.0f;
    float previousGap = std::fabs(c.to - c.from);
    // Covers ten smoothing times plus one second, and never fewer than 20 steps. For 0.3 s at 1/60
    // s that is about 240; for steps of 2 s the minimum applies.
    int steps = std::max(20, static_cast<int>(std::ceil((10 * c.smoothTime + 1) / c.dt)));
    for (int i = 0; i < steps; ++i) {
        x = Mathf::SmoothDamp(x, c.to, velocity, c.smoothTime, c.dt);
        ASSERT_TRUE(std::isfinite(x) && std::isfinite(velocity)) << "step " << i;
        ASSERT_LE((x - c.to) * direction, 0.0f) << "passed the target at step " << i;
        // A start velocity pointing away from the target may widen the gap at first, so this check
        // is skipped for such cases. The small margin absorbs rounding.
        if (c.initialVelocity * direction >= 0) {
            ASSERT_LE(std::fabs(c.to - x), previousGap + 1e-6f) << "moved away at step " << i;
        }
        previousGap = std::fabs(c.to - x);
    }
    EXPECT_NEAR(x, c.to, 1e-3f * std::fabs(c.to - c.from) + 1e-5f);
}

// The harder cases have steps as long as the smoothing time or far longer, a smoothing time of
// zero, and a start velocity of 50, which undamped would cover the whole distance of 1 in the
// first 0.02 s step.
INSTANTIATE_TEST_SUITE_P(Steps, MathfSmoothDampTest,
                         ::testing::Values(DampCase{0, 10, 0.3f, 1.0f / 60, 0},
                                           DampCase{10, -5, 0.3f, 1.0f / 60, 0},
                                           DampCase{0, 10, 0.1f, 0.1f, 0}, DampCase{0, 10, 0.1f, 2.0f, 0},
                                           DampCase{0, 10, 1.0f, 0.5f, 0}, DampCase{0, 1, 0.2f, 0.02f, 50},
                                           DampCase{0, 1, 0.2f, 0.02f, -5}, DampCase{0, 10, 0.0f, 0.02f, 0}));

TEST(MathfTest, SmoothDampHoldsStillWithoutTimeAndRespectsMaxSpeed) {
    float velocity = 3;
    // No time passes, so the position must stay put even with a velocity of 3.
    EXPECT_FLOAT_EQ(Mathf::SmoothDamp(1, 5, velocity, 0.3f, 0.0f), 1);
    velocity = 0;
    EXPECT_FLOAT_EQ(Mathf::SmoothDamp(5, 5, velocity, 0.3f, 0.0f), 5);
    // A velocity worked out as distance over time would be 0 / 0 here.
    EXPECT_TRUE(std::isfinite(velocity));

    float x = 0;
    velocity = 0;
    // In the six-argument form the speed limit comes before the time step. Fifty steps of 0.02 s
    // make 1 s, so a limit of 2 per second allows about 2 units; the lower bound below shows that
    // it does move at nearly that speed.
    for (int i = 0; i < 50; ++i) x = Mathf::SmoothDamp(x, 100, velocity, 0.1f, 2.0f, 0.02f);
    EXPECT_LE(x, 2.0f * 1.0f + 0.05f);
    EXPECT_GT(x, 1.5f);

    velocity = 0;
    float angle = 350;
    for (int i = 0; i < 200; ++i) angle = Mathf::SmoothDampAngle(angle, 10, velocity, 0.1f, 0.02f);
    EXPECT_NEAR(Mathf::DeltaAngle(angle, 10), 0.0f, 1e-2f);
    // The short way from 350 to 10 goes up through 360, and the angle is left unwrapped near 370.
    // Turning down would end below 350.
    EXPECT_GT(angle, 350.0f) << "went the long way round";
}

TEST(MathfTest, SmoothDampVectorStaysOnTheNearSideOfTheTarget) {
    for (float dt : {1.0f / 60, 0.1f, 1.0f}) {
        Vector3 start{0, 0, 0}, target{3, -4, 12}, x = start, velocity{0, 0, 0};
        for (int i = 0; i < 400; ++i) {
            x = Mathf::SmoothDamp(x, target, velocity, 0.25f, Mathf::Infinity, dt);
            // The dot product goes negative once x crosses the plane through the target at right
            // angles to the path, which catches overshoot without needing x to stay exactly on the
            // line.
            ASSERT_GE(Vector3::Dot(target - start, target - x), 0.0f) << "dt " << dt << " step " << i;
        }
        EXPECT_LT(Vector3::Distance(x, target), 1e-3f) << "dt " << dt;
    }
    Vector3 velocity{0, 0, 0};
    Vector3 x{0, 0, 0};
    // Limiting each axis separately would allow 2 on both, a length of about 2.83 after 1 s, which
    // the bound below rejects.
    for (int i = 0; i < 50; ++i) x = Mathf::SmoothDamp(x, Vector3{100, 100, 0}, velocity, 0.1f, 2.0f, 0.02f);
    EXPECT_LE(x.magnitude(), 2.05f) << "speed limit is on the whole vector";
}

TEST(MathfTest, RotateTowardsTurnsAndScalesByAtMostTheLimits) {
    // The turn limit is in radians, while Vector3::Angle reports degrees.
    Vector3 v = Mathf::RotateTowards(Vector3::forward(), Vector3::right(), Mathf::PI / 4, 0);
    EXPECT_NEAR(Vector3::Angle(v, Vector3::forward()), 45.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Angle(v, Vector3::right()), 45.0f, 1e-3f);
    EXPECT_NEAR(v.magnitude(), 1.0f, 1e-5f);

    // Opposite directions have no single turning axis, so only the quarter turn and the length are
    // checked, not which way it went.
    Vector3 away = Mathf::RotateTowards(Vector3::forward(), Vector3::back(), Mathf::PI / 2, 0);
    EXPECT_NEAR(Vector3::Dot(away, Vector3::forward()), 0.0f, 1e-5f);
    EXPECT_NEAR(away.magnitude(), 1.0f, 1e-5f);

    // The limit of 10 radians is more than the quarter turn needed, so the direction arrives,
    // while the length may grow by just 1, from 1 to 2 out of 3.
    Vector3 grown = Mathf::RotateTowards(Vector3::forward(), Vector3::right() * 3, 10, 1);
    EXPECT_NEAR(Vector3::Distance(grown, Vector3::right() * 2), 0.0f, 1e-5f);
    EXPECT_EQ(Mathf::RotateTowards(Vector3::zero(), Vector3::up(), 1, 0.5f), (Vector3{0, 0.5f, 0}));
}

// Along the great arc about the origin: the direction turns by t of the angle, the length goes
// linearly, t is clamped; opposite directions still turn, and a zero end falls back to a lerp.
TEST(MathfTest, SlerpTurnsAlongTheArcAndScalesLinearly) {
    struct Case {
        const char* name;
        Vector3 from, to;
        float t;
        Vector3 expected;
    };
    const float r = std::sqrt(0.5f);
    // In the first case the lengths 2 and 4 meet at 3 and the direction is at 45 degrees, where
    // both components are r.
    for (const Case& c : {Case{"Halfway", {2, 0, 0}, {0, 0, 4}, 0.5f, Vector3{r, 0, r} * 3},
                          Case{"ClampedAbove", {1, 0, 0}, {0, 2, 0}, 3, {0, 2, 0}},
                          Case{"ClampedBelow", {1, 0, 0}, {0, 2, 0}, -1, {1, 0, 0}},
                          Case{"SameDirection", {0, 1, 0}, {0, 5, 0}, 0.25f, {0, 2, 0}},
                          Case{"FromZero", {0, 0, 0}, {0, 0, 4}, 0.5f, {0, 0, 2}}}) {
        EXPECT_LT(Vector3::Distance(Vector3::Slerp(c.from, c.to, c.t), c.expected), 1e-4f) << c.name;
    }
    // Twice a quarter turn is a half turn, which ends on the opposite side of the start.
    EXPECT_LT(Vector3::Distance(Vector3::SlerpUnclamped({1, 0, 0}, {0, 1, 0}, 2), {-1, 0, 0}), 1e-4f);

    Vector3 across = Vector3::Slerp(Vector3::forward(), Vector3::back() * 3, 0.5f);
    EXPECT_NEAR(Vector3::Dot(across, Vector3::forward()), 0.0f, 1e-4f) << "a quarter turn either way";
    EXPECT_NEAR(across.magnitude(), 2.0f, 1e-4f);
}

TEST(MathfTest, NaNInputReturnsInsteadOfHanging) {
    EXPECT_TRUE(std::isnan(Mathf::Repeat(kNaN, 360)));
    EXPECT_TRUE(std::isnan(Mathf::PingPong(kNaN, 2)));
    EXPECT_TRUE(std::isnan(Mathf::DeltaAngle(kNaN, 10)));
    // Infinity has no remainder, so NaN is expected here too.
    EXPECT_TRUE(std::isnan(Mathf::Repeat(std::numeric_limits<float>::infinity(), 360)));
    // The calls below have their results discarded, as they are required only to return.
    float velocity = 0;
    (void)Mathf::SmoothDamp(kNaN, 1, velocity, kNaN, 0.02f);
    (void)Mathf::SmoothDampAngle(0, kNaN, velocity, 0.1f, 0.02f);
    (void)Mathf::MoveTowardsAngle(kNaN, 0, 1);
    (void)Mathf::RotateTowards(Vector3{kNaN, 0, 0}, Vector3::up(), 1, 1);
    (void)Vector3::Slerp(Vector3{kNaN, 0, 0}, Vector3::up(), 0.5f);
}

} // namespace
