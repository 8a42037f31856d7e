/*
 * Pins down the exact numbers Random gives for a seed and checks the limits of the values it
 * draws. A Random::Stream holds its own state, while the static calls share one default stream
 * that InitState restarts. The range tests take many draws from a fixed seed, so a failure comes
 * back the same on the next run. Integer ranges leave out their second end; float ranges may give
 * both ends.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "engine/core/Random.h"

using engine::Random;

namespace {

// Enough for narrow integer ranges to give every value and for value() to come within 0.01 of both
// ends.
constexpr int kDraws = 20000;

TEST(RandomTest, SeedGivesTheSameNumbersOnEveryMachine) {
    // From a separate reference implementation of xoshiro128** seeded by splitmix64.
    // A change here changes every recorded run.
    struct Case {
        int seed;
        std::vector<uint32_t> words;
    };
    // Zero and a negative seed are here because both have to turn into a usable state in the same
    // way everywhere.
    for (const Case& c : {Case{0, {0xdec9045du, 0x9a089d75u, 0xab77d362u, 0xc3e16405u}},
                          Case{42, {0x69e85a2au, 0xf843fad0u, 0x0105185fu, 0x8a1f1ea6u}},
                          Case{-7, {0x64c99186u, 0x5a734a69u, 0x1e69f3bfu, 0x61629095u}}}) {
        Random::Stream stream(c.seed);
        for (uint32_t expected : c.words) EXPECT_EQ(stream.NextUInt(), expected) << "seed " << c.seed;
    }
    Random::Stream stream(42);
    // A draw scales the whole word instead of taking a remainder. The first word of seed 42,
    // 0x69e85a2a, is 0.4137 of 2^32, which gives 41 here and 0.41370168 from value(); its
    // remainder by 100 would be 14.
    for (int expected : {41, 96, 0, 53, 65, 59, 68, 52}) EXPECT_EQ(stream.Range(0, 100), expected);
    Random::Stream values(42);
    EXPECT_FLOAT_EQ(values.value(), 0.41370168f);
}

TEST(RandomTest, DefaultStreamRepeatsAfterInitStateAndIgnoresPrivateStreams) {
    // Alternates the float and the int overload, so the comparison fails if either one draws from
    // elsewhere than the default stream.
    auto draw = [] {
        std::vector<float> out;
        out.reserve(16);
        for (int i = 0; i < 8; ++i) {
            out.push_back(Random::Range(-100.0f, 100.0f));
            out.push_back(static_cast<float>(Random::Range(0, 1000)));
        }
        return out;
    };
    Random::InitState(1234);
    std::vector<float> first = draw();
    Random::InitState(1234);
    // Has the same seed as the default stream and is drawn from between InitState and the second
    // draw. If the two shared state, the second draw would begin five numbers late.
    Random::Stream other(1234);
    for (int i = 0; i < 5; ++i) (void)other.value();
    EXPECT_EQ(draw(), first);
    Random::InitState(1235);
    EXPECT_NE(draw(), first);
}

TEST(RandomTest, SavedStateResumesTheSequence) {
    Random::Stream stream(5);
    (void)stream.value();
    // Saved after one draw, so the test resumes from the middle of the sequence and not from its
    // seed.
    Random::State saved = stream.state();
    std::vector<int> expected;
    expected.reserve(6);
    for (int i = 0; i < 6; ++i) expected.push_back(stream.Range(0, 1 << 30));
    stream.SetState(saved);
    for (int want : expected) EXPECT_EQ(stream.Range(0, 1 << 30), want);

    // In xoshiro a state of zeros only ever leads to zeros, so four different words show that the
    // stream gets out of it.
    stream.SetState(Random::State{});
    std::set<uint32_t> seen;
    for (int i = 0; i < 4; ++i) seen.insert(stream.NextUInt());
    EXPECT_EQ(seen.size(), 4u) << "an all-zero state must not stick";
}

struct IntRangeCase {
    int min, max;
    // Lowest and highest value a draw may give.
    int64_t lowest, highest;
};
// GoogleTest finds this by argument type and uses it to print the parameter of a failing case.
void PrintTo(const IntRangeCase& c, std::ostream* os) {
    *os << "from " << c.min << " to " << c.max;
}

class RandomIntRangeTest : public ::testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomIntRangeTest, StaysInBoundsAndReachesBothEnds) {
    const IntRangeCase& c = GetParam();
    Random::Stream stream(99);
    std::set<int64_t> seen;
    for (int i = 0; i < kDraws; ++i) {
        int v = stream.Range(c.min, c.max);
        ASSERT_GE(v, c.lowest) << c.min << ".." << c.max;
        ASSERT_LE(v, c.highest) << c.min << ".." << c.max;
        seen.insert(v);
    }
    // Only a narrow range can be expected to give each of its values: 0 to 10 must yield 9 - 0 + 1
    // = 10 different ones.
    if (c.highest - c.lowest < 16) {
        EXPECT_EQ(static_cast<int64_t>(seen.size()), c.highest - c.lowest + 1) << c.min << ".." << c.max;
    }
}

// The first bound can be drawn and the second cannot, also when they are swapped: 5 to 2 gives 3,
// 4 or 5. Equal bounds give that one value. The cases at INT_MIN and INT_MAX catch a width or an
// offset computed in int, which would overflow.
INSTANTIATE_TEST_SUITE_P(Bounds, RandomIntRangeTest,
                         ::testing::Values(IntRangeCase{0, 10, 0, 9}, IntRangeCase{-5, 5, -5, 4},
                                           IntRangeCase{0, 1, 0, 0}, IntRangeCase{7, 7, 7, 7},
                                           IntRangeCase{5, 2, 3, 5}, IntRangeCase{-1, -4, -3, -1},
                                           IntRangeCase{INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},
                                           IntRangeCase{INT_MAX, INT_MIN, INT_MIN + 1, INT_MAX},
                                           IntRangeCase{INT_MAX - 2, INT_MAX, INT_MAX - 2, INT_MAX - 1},
                                           IntRangeCase{INT_MIN, INT_MIN + 3, INT_MIN, INT_MIN + 2},
                                           IntRangeCase{INT_MIN, INT_MIN, INT_MIN, INT_MIN}));

// With these bounds any int but INT_MAX passes the bounds check, so this one asks for draws on
// both sides of zero.
TEST(RandomTest, ExtremeIntRangeCoversBothSigns) {
    Random::Stream stream(3);
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        int v = stream.Range(INT_MIN, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

struct FloatRangeCase {
    float min, max;
};
void PrintTo(const FloatRangeCase& c, std::ostream* os) {
    *os << "from " << c.min << " to " << c.max;
}

class RandomFloatRangeTest : public ::testing::TestWithParam<FloatRangeCase> {};

TEST_P(RandomFloatRangeTest, StaysInsideTheClosedRange) {
    const FloatRangeCase& c = GetParam();
    // The bounds may come in falling order, as in 5 to -5, so they are sorted before the
    // comparison.
    float lo = std::fmin(c.min, c.max), hi = std::fmax(c.min, c.max);
    Random::Stream stream(17);
    for (int i = 0; i < kDraws; ++i) {
        float v = stream.Range(c.min, c.max);
        ASSERT_TRUE(v >= lo && v <= hi) << v << " outside " << c.min << ".." << c.max;
    }
}

// From -max to max the difference of the bounds overflows a float to infinity, and 0.1 to 0.3 must
// not be rounded past an end.
INSTANTIATE_TEST_SUITE_P(
    Bounds, RandomFloatRangeTest,
    ::testing::Values(FloatRangeCase{0, 1}, FloatRangeCase{-2.5f, 2.5f}, FloatRangeCase{3, 3},
                      FloatRangeCase{5, -5}, FloatRangeCase{0.1f, 0.3f}, FloatRangeCase{1e-3f, 1e7f},
                      FloatRangeCase{-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
                      FloatRangeCase{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}));

TEST(RandomTest, ValueStaysInTheUnitInterval) {
    Random::Stream stream(8);
    // Each starts at the opposite end, so the first draw replaces it.
    float lowest = 1, highest = 0;
    for (int i = 0; i < kDraws; ++i) {
        float v = stream.value();
        ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << v;
        lowest = std::fmin(lowest, v);
        highest = std::fmax(highest, v);
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
}

TEST(RandomTest, GeometricDrawsLieInsideOrOnTheirShapes) {
    Random::Stream stream(21);
    int negativeX = 0, negativeY = 0, negativeZ = 0;
    for (int i = 0; i < kDraws / 4; ++i) {
        engine::Vector3 inside = stream.insideUnitSphere();
        ASSERT_LE(inside.sqrMagnitude(), 1.0f);
        negativeX += inside.x < 0;
        engine::Vector2 disc = stream.insideUnitCircle();
        ASSERT_LE(disc.sqrMagnitude(), 1.0f);
        negativeY += disc.y < 0;
        engine::Vector3 on = stream.onUnitSphere();
        ASSERT_NEAR(on.magnitude(), 1.0f, 1e-6f);
        negativeZ += on.z < 0;
        engine::Quaternion q = stream.rotation();
        ASSERT_NEAR(engine::Quaternion::Dot(q, q), 1.0f, 1e-6f);
    }
    // Roughly half on each side: catches a mapping that only covers one octant.
    for (int count : {negativeX, negativeY, negativeZ}) {
        // Of 5000 draws about 2500 should be negative; the test accepts 1251 to 3749.
        EXPECT_GT(count, kDraws / 16);
        EXPECT_LT(count, kDraws / 4 - kDraws / 16);
    }
}

} // namespace
