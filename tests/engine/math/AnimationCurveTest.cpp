/*
 * Checks AnimationCurve by building small curves and comparing Evaluate with values worked out by
 * hand. Evaluation between keys comes first: straight lines, eased ends, tangents over long
 * segments and infinite tangents. A parameterised fixture then covers times outside the keys,
 * reading each WrapCase and setting the two wrap modes on a fresh curve. The last tests cover
 * empty, single-key and non-finite input, then edits to the key list, where each call depends on
 * the indices left by the one before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/AnimationCurve.h"

using engine::AnimationCurve;
using engine::Keyframe;
using engine::WrapMode;

namespace curve_test {
namespace {

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(AnimationCurveTest, LinearKeysInterpolateAndClampOutside) {
    AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 10);
    struct Case {
        float t, expected;
    };
    // The slope is 10 over 2 s, or 5 per second, so 1.5 gives 0.5 * 5 = 2.5. Times -4 and 50 lie
    // outside the keys and, with the wrap modes left at their defaults, hold the nearest end
    // value.
    for (Case c : {Case{1, 0}, Case{1.5f, 2.5f}, Case{2, 5}, Case{2.9f, 9.5f}, Case{3, 10}, Case{-4, 0},
                   Case{50, 10}}) {
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-4f) << "t = " << c.t;
    }
    // Duration is the distance between the first and last key, 3 - 1, and not the end time.
    EXPECT_FLOAT_EQ(curve.duration(), 2);
}

TEST(AnimationCurveTest, FlatTangentsEaseInAndOut) {
    AnimationCurve curve = AnimationCurve::EaseInOut(0, 0, 2, 10);
    EXPECT_NEAR(curve.Evaluate(1), 5, 1e-5f);
    // With flat ends the cubic gives 10 * (3 * 0.25² - 2 * 0.25³) = 1.5625 here, where a straight
    // line would give 2.5.
    EXPECT_LT(curve.Evaluate(0.5f), 2.5f);
    EXPECT_GT(curve.Evaluate(1.5f), 7.5f);
    EXPECT_NEAR(curve.Evaluate(0.5f) + curve.Evaluate(1.5f), 10, 1e-4f) << "symmetric";
    EXPECT_LT(curve.Evaluate(0.01f), 0.01f) << "starts flat";
    // The last step compares 1.95 with 2.0, so the whole segment is checked for never falling.
    for (int i = 0; i < 40; ++i) {
        float t = static_cast<float>(i) * 0.05f;
        EXPECT_LE(curve.Evaluate(t), curve.Evaluate(t + 0.05f)) << t;
    }
}

TEST(AnimationCurveTest, TangentsAreSlopesPerSecondAcrossLongSegments) {
    // Slope 1 at both ends of a 4 s segment is a straight line; unscaled tangents would bow it.
    AnimationCurve curve({Keyframe{0, 0, 1, 1}, Keyframe{4, 4, 1, 1}});
    for (float t : {0.5f, 1.0f, 2.0f, 3.7f}) EXPECT_NEAR(curve.Evaluate(t), t, 1e-4f);

    // The third field is the slope coming into a key and the fourth the slope leaving it. Both
    // keys are at 0, so the height comes from the tangents alone: 0.125 * 4 + 0.125 * 4 = 1 at the
    // middle.
    AnimationCurve bump({Keyframe{0, 0, 0, 4}, Keyframe{1, 0, -4, 0}});
    EXPECT_NEAR(bump.Evaluate(0.5f), 1.0f, 1e-5f);
}

// An infinite slope on either side of a segment, leaving the left key or entering the right one,
// turns it into a step. The value jumps exactly at the right key's time, so 0.999 still reads 1
// and 1 reads 5.
TEST(AnimationCurveTest, InfiniteTangentHoldsTheLeftValue) {
    for (const AnimationCurve& curve :
         {AnimationCurve({Keyframe{0, 1, 0, kInf}, Keyframe{1, 5, 0, 0}, Keyframe{2, 7, 0, 0}}),
          AnimationCurve({Keyframe{0, 1, 0, 0}, Keyframe{1, 5, -kInf, 0}, Keyframe{2, 7, 0, 0}})}) {
        EXPECT_FLOAT_EQ(curve.Evaluate(0), 1);
        EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1);
        EXPECT_FLOAT_EQ(curve.Evaluate(0.999f), 1);
        EXPECT_FLOAT_EQ(curve.Evaluate(1), 5);
        EXPECT_GT(curve.Evaluate(1.5f), 5) << "later segments still blend";
    }
}

struct WrapCase {
    WrapMode pre, post;
    float t, expected;
};
// GoogleTest finds this through argument-dependent lookup, so it has to stay in WrapCase's
// namespace. The name table is indexed by the enum's numeric value and must follow the order of
// WrapMode.
void PrintTo(const WrapCase& c, std::ostream* os) {
    static const char* const kModes[] = {"Clamp", "Loop", "PingPong"};
    *os << kModes[static_cast<int>(c.pre)] << " before, " << kModes[static_cast<int>(c.post)] << " after, at "
        << c.t;
}

class AnimationCurveWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(AnimationCurveWrapTest, WrapsOutsideTheKeys) {
    const WrapCase& c = GetParam();
    // Keys from 1 s to 3 s, so wrapping has to measure from the first key, not from zero.
    AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 10);
    curve.preWrapMode = c.pre;
    curve.postWrapMode = c.post;
    EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-4f) << "t = " << c.t;
}

// The span is 2 s. Loop at 6.5 is 5.5 s past the first key, which leaves 1.5 s and reads 7.5.
// PingPong at 5.5 is 4.5 s past it, 0.5 s into a new forward pass, and reads 2.5. Before the keys,
// -1.5 is -2.5 s from the first key, or 1.5 s within the 4 s there-and-back period, and reads 7.5.
// Pairs with two different modes show that each mode acts on its own side only.
INSTANTIATE_TEST_SUITE_P(Modes, AnimationCurveWrapTest,
                         ::testing::Values(WrapCase{WrapMode::Clamp, WrapMode::Clamp, 4, 10},
                                           WrapCase{WrapMode::Clamp, WrapMode::Clamp, 0, 0},
                                           WrapCase{WrapMode::Once, WrapMode::Once, 9, 10},
                                           WrapCase{WrapMode::Clamp, WrapMode::Loop, 4, 5},
                                           WrapCase{WrapMode::Clamp, WrapMode::Loop, 6.5f, 7.5f},
                                           WrapCase{WrapMode::Clamp, WrapMode::Loop, 0, 0},
                                           WrapCase{WrapMode::Loop, WrapMode::Clamp, 0.5f, 7.5f},
                                           WrapCase{WrapMode::Loop, WrapMode::Clamp, 4, 10},
                                           WrapCase{WrapMode::Clamp, WrapMode::PingPong, 3.5f, 7.5f},
                                           WrapCase{WrapMode::Clamp, WrapMode::PingPong, 5.5f, 2.5f},
                                           WrapCase{WrapMode::PingPong, WrapMode::Clamp, 0.5f, 2.5f},
                                           WrapCase{WrapMode::PingPong, WrapMode::Loop, -1.5f, 7.5f}));

TEST(AnimationCurveTest, DegenerateCurvesHaveSensibleValues) {
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(0.5f), 0);
    // Looping over no keys must not divide by a zero duration.
    empty.postWrapMode = WrapMode::Loop;
    EXPECT_EQ(empty.Evaluate(7), 0);

    AnimationCurve single({Keyframe{2, 4, 1, 1}});
    // One key also has zero duration, and its slope of 1 must not leak into times around it.
    single.preWrapMode = single.postWrapMode = WrapMode::Loop;
    for (float t : {-10.0f, 2.0f, 2.5f, 99.0f}) EXPECT_EQ(single.Evaluate(t), 4);

    // Both keys fall on time 1, and the first one's value wins even for a later time.
    EXPECT_EQ(AnimationCurve::Linear(1, 3, 1, 8).Evaluate(5), 3) << "zero-length range";
    EXPECT_FLOAT_EQ(AnimationCurve::Constant(0, 1, 6).Evaluate(0.3f), 6);

    AnimationCurve looped = AnimationCurve::Linear(0, 0, 1, 1);
    looped.postWrapMode = WrapMode::Loop;
    // A looped time that is not finite has no place in the cycle; the result is the first key's
    // value rather than NaN.
    EXPECT_EQ(looped.Evaluate(kNaN), 0);
    EXPECT_EQ(looped.Evaluate(kInf), 0);
}

TEST(AnimationCurveTest, KeysStaySortedAndUniquePerTime) {
    // Five keys go in and three remain: the NaN time is dropped, and so is the second key at time
    // 2.
    AnimationCurve curve(
        {Keyframe{2, 20}, Keyframe{kNaN, 99}, Keyframe{0, 0}, Keyframe{2, 21}, Keyframe{1, 10}});
    ASSERT_EQ(curve.keyCount(), 3u);
    EXPECT_EQ(curve.keys()[0].time, 0);
    EXPECT_EQ(curve.keys()[1].time, 1);
    EXPECT_EQ(curve.keys()[2].value, 20) << "first of equal times stays";

    // AddKey returns the index where the key landed. Between times 1 and 2 that is 2; a taken or
    // non-finite time gives -1 and adds nothing.
    EXPECT_EQ(curve.AddKey(1.5f, 15), 2);
    EXPECT_EQ(curve.AddKey(1.5f, 16), -1);
    EXPECT_EQ(curve.AddKey(kInf, 16), -1);
    EXPECT_EQ(curve.AddKey(-1, -10), 0);
    EXPECT_FLOAT_EQ(curve.Evaluate(-1), -10);

    // The times are now -1, 0, 1, 1.5, 2. Moving the first to 5 puts it last, and the returned
    // index 4 counts the list after the move. Later calls use these new indices, so index 0 is
    // then the key at time 0.
    EXPECT_EQ(curve.MoveKey(0, Keyframe{5, 50}), 4);
    EXPECT_EQ(curve.MoveKey(0, Keyframe{1, 0}), -1) << "time taken by another key";
    EXPECT_EQ(curve.MoveKey(1, Keyframe{1, 11}), 1) << "moving a key onto its own time";
    EXPECT_EQ(curve.MoveKey(9, Keyframe{7, 0}), -1);
    EXPECT_FALSE(curve.RemoveKey(-1));
    EXPECT_TRUE(curve.RemoveKey(0));
    // Strictly less, because two keys may never share a time.
    for (size_t i = 1; i < curve.keyCount(); ++i) EXPECT_LT(curve.keys()[i - 1].time, curve.keys()[i].time);
    EXPECT_FLOAT_EQ(curve.endTime(), 5);
}

} // namespace
} // namespace curve_test
