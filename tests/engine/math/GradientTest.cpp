/*
 * Checks colour gradients, whose colour and alpha come from two separate key lists with their own
 * times. Evaluating a time looks up both lists and joins the results, either blending between keys
 * or holding one key's value, depending on the mode. Two hand-worked tables cover the modes; the
 * rest covers empty lists and out-of-range key times.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/math/Gradient.h"

using engine::Color;
using engine::Gradient;
using engine::GradientAlphaKey;
using engine::GradientColorKey;
using engine::GradientMode;

namespace {

// Compares channel by channel with a small tolerance, since blending rounds.
void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

struct GradientCase {
    float t;
    Color expected;
};

// Red to blue between 0.25 and 0.75; alpha keyed on its own times, 0 at 0.2 and 1 at 0.6.
class GradientTest : public ::testing::Test {
protected:
    // The keys are passed in reverse order on purpose, so the tables also depend on the
    // constructor sorting them.
    Gradient Make(GradientMode mode) {
        return Gradient({{Color::blue(), 0.75f}, {Color::red(), 0.25f}}, {{1, 0.6f}, {0, 0.2f}}, mode);
    }
};

TEST_F(GradientTest, BlendInterpolatesColourAndAlphaSeparately) {
    Gradient g = Make(GradientMode::Blend);
    // At 0.4 the colour is (0.4 - 0.25) / 0.5 = 0.3 of the way to blue, while alpha is (0.4 - 0.2)
    // / 0.4 = 0.5. Outside the keys the end values hold, and NaN reads like the start.
    for (GradientCase c : {GradientCase{-1, {1, 0, 0, 0}}, GradientCase{0.1f, {1, 0, 0, 0}},
                           GradientCase{0.25f, {1, 0, 0, 0.125f}}, GradientCase{0.4f, {0.7f, 0, 0.3f, 0.5f}},
                           GradientCase{0.5f, {0.5f, 0, 0.5f, 0.75f}}, GradientCase{0.75f, {0, 0, 1, 1}},
                           GradientCase{2, {0, 0, 1, 1}},
                           GradientCase{std::numeric_limits<float>::quiet_NaN(), {1, 0, 0, 0}}}) {
        SCOPED_TRACE(c.t);
        ExpectColor(g.Evaluate(c.t), c.expected);
    }
}

TEST_F(GradientTest, FixedHoldsEachKeyUpToItsTime) {
    Gradient g = Make(GradientMode::Fixed);
    // The first key at or after the time wins, so 0.25 is still red but 0.3 is already blue. Alpha
    // follows its own keys: at 0.25 it has passed 0.2 and takes the 1 keyed at 0.6.
    for (GradientCase c : {GradientCase{0, {1, 0, 0, 0}}, GradientCase{0.2f, {1, 0, 0, 0}},
                           GradientCase{0.25f, {1, 0, 0, 1}}, GradientCase{0.3f, {0, 0, 1, 1}},
                           GradientCase{0.75f, {0, 0, 1, 1}}, GradientCase{1, {0, 0, 1, 1}}}) {
        SCOPED_TRACE(c.t);
        ExpectColor(g.Evaluate(c.t), c.expected);
    }
}

TEST_F(GradientTest, MissingKeysMeanWhiteAndOpaque) {
    ExpectColor(Gradient().Evaluate(0.5f), Color::white());
    // A colour key's own alpha never leaks through; alpha keys alone set it.
    Gradient colourOnly({{Color{0, 1, 0, 0}, 0.5f}}, {});
    ExpectColor(colourOnly.Evaluate(0.1f), Color{0, 1, 0, 1});
    // A lone key applies at all times, here also well after its own.
    Gradient alphaOnly({}, {{0.25f, 0.0f}});
    ExpectColor(alphaOnly.Evaluate(0.9f), Color{1, 1, 1, 0.25f});
}

TEST_F(GradientTest, KeyTimesAreClampedAndSorted) {
    // Time 3 becomes 1, -2 becomes 0, and the NaN key is dropped, so halfway is an even mix of red
    // and green.
    Gradient g(
        {{Color::green(), 3}, {Color::red(), -2}, {Color::black(), std::numeric_limits<float>::quiet_NaN()}},
        {});
    ASSERT_EQ(g.colorKeys().size(), 2u);
    EXPECT_EQ(g.colorKeys()[0].time, 0);
    EXPECT_EQ(g.colorKeys()[1].time, 1);
    ExpectColor(g.Evaluate(0.5f), Color{0.5f, 0.5f, 0, 1});
}

} // namespace
