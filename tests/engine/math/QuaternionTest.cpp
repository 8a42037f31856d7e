/*
 * Checks Quaternion against known angles, directions and rotations. Three parameterised fixtures
 * cover conversion to and from Euler angles, the handedness and order of axis rotations, and
 * facing a direction. Standalone tests then cover interpolation, limited steps and degenerate
 * input. Results are compared mostly by what they do to vectors or by the angle between two
 * rotations, not component by component, because q and -q are the same rotation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {

// A vector in a test's name as its numbers. Not a PrintTo for Vector3 itself: every test that
// prints one would have to see it.
void Show(const Vector3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Quaternion::Angle reads anything under about 0.16 degrees as 0, too coarse to check a round trip.
double PreciseAngle(const Quaternion& a, const Quaternion& b) {
    // Conjugating a and multiplying by b gives the rotation that leads from one to the other.
    double ax = -a.x, ay = -a.y, az = -a.z, aw = a.w;
    double rx = aw * b.x + ax * b.w + ay * b.z - az * b.y;
    double ry = aw * b.y + ay * b.w + az * b.x - ax * b.z;
    double rz = aw * b.z + az * b.w + ax * b.y - ay * b.x;
    double rw = aw * b.w - ax * b.x - ay * b.y - az * b.z;
    // The vector part has length sin(half angle) and w is cos(half angle), so atan2 stays accurate
    // for tiny angles where acos would not. For rotations 90 degrees apart both are about 0.707,
    // giving 45, doubled to 90. The absolute value of rw makes q and -q count as equal.
    return 2 * std::atan2(std::sqrt(rx * rx + ry * ry + rz * rz), std::fabs(rw)) * 180 / 3.14159265358979;
}

// A NaN angle fails as well, since no comparison with NaN is true.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, double degrees = 0.01) {
    EXPECT_LT(PreciseAngle(a, b), degrees)
        << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x << ", " << b.y << ", "
        << b.z << ", " << b.w << ")";
}

struct EulerCase {
    Vector3 input;
    // The angles eulerAngles() should give back; x = ±90 folds roll into yaw.
    Vector3 expected;
};
void PrintTo(const EulerCase& c, std::ostream* os) {
    Show(c.input, os);
}

class QuaternionEulerTest : public ::testing::TestWithParam<EulerCase> {};

// Checks the angles themselves and then that they rebuild the same rotation, since correct-looking
// angles alone would not show that both conversions agree.
TEST_P(QuaternionEulerTest, RoundTripsThroughEulerAngles) {
    const EulerCase& c = GetParam();
    Quaternion q = Quaternion::Euler(c.input);
    Vector3 e = q.eulerAngles();
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(e[i], 0.0f);
        EXPECT_LT(e[i], 360.0f);
        // DeltaAngle compares around the circle, so 359.99 counts as close to 0.
        EXPECT_NEAR(Mathf::DeltaAngle(e[i], c.expected[i]), 0.0f, 0.02f) << "axis " << i;
    }
    ExpectSameRotation(Quaternion::Euler(e), q);
}

// Inputs outside one turn come back wrapped: 725 reads 5, and -607.3 reads 112.7. At x = 90 roll
// is subtracted from yaw, so (90, 30, 40) reads as yaw -10, or 350, with roll 0; at x = -90 it is
// added. The cases at 89.99 and -89.9 are close to the poles but must keep their separate yaw and
// roll.
INSTANTIATE_TEST_SUITE_P(
    Angles, QuaternionEulerTest,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{30, 45, 60}, {30, 45, 60}},
                      EulerCase{{10, 200, 350}, {10, 200, 350}}, EulerCase{{-30, -45, -60}, {330, 315, 300}},
                      EulerCase{{370, 725, -1}, {10, 5, 359}}, EulerCase{{0, 360, 0}, {0, 0, 0}},
                      EulerCase{{89, 10, 20}, {89, 10, 20}},
                      EulerCase{{-89.5f, 170, -170}, {270.5f, 170, 190}},
                      // Past the pole the same rotation reads with x back in range.
                      EulerCase{{100, 0, 0}, {80, 180, 180}}, EulerCase{{90, 30, 0}, {90, 30, 0}},
                      EulerCase{{90, 30, 40}, {90, 350, 0}}, EulerCase{{-90, 0, 20}, {270, 20, 0}},
                      EulerCase{{89.99f, 40, 30}, {89.99f, 40, 30}},
                      EulerCase{{-89.9f, 93.6f, -607.3f}, {270.1f, 93.6f, 112.7f}}));

struct DirectionCase {
    Quaternion rotation;
    Vector3 from;
    Vector3 to;
};
void PrintTo(const DirectionCase& c, std::ostream* os) {
    const Quaternion& q = c.rotation;
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ") turns ";
    Show(c.from, os);
}

class QuaternionAxesTest : public ::testing::TestWithParam<DirectionCase> {};

// Yaw of 90 takes forward to right. For the order, take Euler(0, 90, 90) on up: z first turns it
// to left, then y turns left to forward. With y first, up would be unmoved by it and end at left.
// A zero axis gives no rotation at all.
TEST_P(QuaternionAxesTest, RotatesAxesLeftHandedYUp) {
    const DirectionCase& c = GetParam();
    ExpectNear(c.rotation * c.from, c.to);
}

// The two-axis cases pin the order: z first, then x, then y, all about world axes.
INSTANTIATE_TEST_SUITE_P(
    Axes, QuaternionAxesTest,
    ::testing::Values(
        DirectionCase{Quaternion::Euler(0, 90, 0), Vector3::forward(), Vector3::right()},
        DirectionCase{Quaternion::Euler(90, 0, 0), Vector3::forward(), Vector3::down()},
        DirectionCase{Quaternion::Euler(0, 0, 90), Vector3::right(), Vector3::up()},
        DirectionCase{Quaternion::Euler(0, 90, 90), Vector3::up(), Vector3::forward()},
        DirectionCase{Quaternion::Euler(90, 0, 90), Vector3::right(), Vector3::forward()},
        DirectionCase{Quaternion::Euler(90, 90, 0), Vector3::forward(), Vector3::down()},
        DirectionCase{Quaternion::AngleAxis(-90, Vector3::up()), Vector3::forward(), Vector3::left()},
        DirectionCase{Quaternion::AngleAxis(90, Vector3::zero()), Vector3::forward(), Vector3::forward()}));

// Wrapping the vector gives it a type of its own for PrintTo to overload on.
struct LookCase {
    Vector3 direction;
};
void PrintTo(const LookCase& c, std::ostream* os) {
    Show(c.direction, os);
}

class QuaternionLookRotationTest : public ::testing::TestWithParam<LookCase> {};

// The facing check runs for every direction, the checks for roll only where upright has a meaning.
TEST_P(QuaternionLookRotationTest, FacesTheDirectionAndStaysUpright) {
    Vector3 direction = GetParam().direction;
    Quaternion q = Quaternion::LookRotation(direction);
    ASSERT_TRUE(q.IsFinite());
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    // A zero direction has nothing to face and is expected to leave forward where it is.
    Vector3 expected = direction == Vector3::zero() ? Vector3::forward() : direction.normalized();
    ExpectNear(q * Vector3::forward(), expected);
    // Looking almost straight up or down, the world's up is nearly parallel to the view and cannot
    // fix the roll. The case (0.001, 1, 0) falls under this.
    bool vertical = std::fabs(expected.y) > 0.9999f;
    if (!vertical) {
        // A level right axis alone would also allow a half turn of roll, so the up axis has to be
        // checked as well.
        EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-5f) << "no roll";
        EXPECT_GT((q * Vector3::up()).y, 0.0f) << "not upside down";
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, QuaternionLookRotationTest,
                         ::testing::Values(LookCase{Vector3::forward()}, LookCase{Vector3::back()},
                                           LookCase{Vector3::right()}, LookCase{Vector3::left()},
                                           LookCase{Vector3::up()}, LookCase{Vector3::down()},
                                           LookCase{{1, 2, 3}}, LookCase{{-0.3f, -0.9f, 0.1f}},
                                           LookCase{{0, 0, -5}}, LookCase{{0.001f, 1, 0}},
                                           LookCase{Vector3::zero()}));

TEST(QuaternionTest, LookRotationHonoursTheUpVector) {
    // Here up is asked to lie along right, which a rotation ignoring the second argument would
    // miss.
    Quaternion q = Quaternion::LookRotation(Vector3::forward(), Vector3::right());
    ExpectNear(q * Vector3::up(), Vector3::right());
    ExpectNear(q * Vector3::forward(), Vector3::forward());
}

TEST(QuaternionTest, FromToRotationMapsOneDirectionOntoAnother) {
    // The opposite pairs have many valid axes, so the test looks only at where the direction ends.
    // The lengths differ in some pairs, and both sides are normalised before comparing.
    const std::pair<Vector3, Vector3> cases[] = {
        {Vector3::forward(), Vector3::right()}, {Vector3::up(), Vector3{1, 1, 0}},
        {Vector3::forward(), Vector3::back()},  {Vector3::right(), Vector3::left()},
        {Vector3::up(), Vector3::down()},       {Vector3{2, 0, 0}, Vector3{2, 0, 0}},
    };
    for (auto [from, to] : cases) {
        ExpectNear(Quaternion::FromToRotation(from, to) * from.normalized(), to.normalized());
    }
}

TEST(QuaternionTest, SlerpAndLerpMeetHalfway) {
    Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
    // Lerp is compared only at the middle, where symmetry makes it agree with Slerp. At a quarter,
    // a normalised blend of components would give about 21.6 degrees instead of 22.5.
    ExpectSameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0));
    ExpectSameRotation(Quaternion::Slerp(a, b, 2.0f), b);
    ExpectSameRotation(Quaternion::Slerp(a, b, -1.0f), a);
    // Going twice as far along a 45 degree turn reaches 90, which shows that this form does not
    // clamp t.
    ExpectSameRotation(Quaternion::SlerpUnclamped(a, Quaternion::Euler(0, 45, 0), 2.0f), b);
}

TEST(QuaternionTest, InterpolationTakesTheShorterArc) {
    Quaternion a = Quaternion::Euler(0, 10, 0), b = Quaternion::Euler(0, 350, 0);
    // Negating all four components keeps the rotation but flips the sign of the dot product with
    // a, so the interpolation has to choose the near side itself. The short way from 10 to 350 has
    // its middle at 0; the long way would give 180.
    Quaternion negatedB{-b.x, -b.y, -b.z, -b.w};
    for (const Quaternion& target : {b, negatedB}) {
        ExpectSameRotation(Quaternion::Slerp(a, target, 0.5f), Quaternion::identity());
        ExpectSameRotation(Quaternion::Lerp(a, target, 0.5f), Quaternion::identity());
    }
    EXPECT_NEAR(Quaternion::Angle(a, negatedB), 20.0f, 0.01f);
}

TEST(QuaternionTest, RotateTowardsStepsByAtMostTheGivenAngle) {
    Quaternion from = Quaternion::identity(), to = Quaternion::Euler(0, 90, 0);
    struct Case {
        float maxDegrees;
        float expectedAngleFromStart;
    };
    for (Case c : {Case{30, 30}, Case{90, 90}, Case{200, 90}, Case{0, 0}}) {
        Quaternion q = Quaternion::RotateTowards(from, to, c.maxDegrees);
        EXPECT_NEAR(Quaternion::Angle(from, q), c.expectedAngleFromStart, 0.01f) << c.maxDegrees;
        // The angle covered and the angle left add up to the full 90, so the result lies on the
        // direct path and does not go past the target, even with a limit of 200.
        EXPECT_NEAR(Quaternion::Angle(q, to), 90 - c.expectedAngleFromStart, 0.01f) << c.maxDegrees;
    }
}

TEST(QuaternionTest, DegenerateInputStaysFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE((Quaternion::LookRotation(Vector3{nan, 0, 1}).IsFinite()));
    // All four components are zero, so there is no length to divide by.
    EXPECT_TRUE((Quaternion{0, 0, 0, 0}.normalized().IsFinite()));
    EXPECT_TRUE(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()).IsFinite());
    Vector3 e = Quaternion{nan, 0, 0, 1}.eulerAngles();
    EXPECT_TRUE(e.IsFinite());
}

} // namespace
