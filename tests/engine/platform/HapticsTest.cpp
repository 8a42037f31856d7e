/*
 * Pins down what the headless haptics service records and logs for each kind of request. A request
 * ends as Played, PlayedFallback, Silent or Dropped, depending on whether haptics are on, what was
 * asked for and whether the device supports continuous haptics. Most tests are tables run through
 * one loop, sharing the fixture's service and captured log. The log texts are compared word for
 * word, so a change of wording in the service has to be made here too.
 */
#include "engine/core/Log.h"
#include "engine/platform/HeadlessHaptics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using namespace engine;

class Haptics : public testing::Test {
protected:
    HeadlessHaptics haptics;
    CapturedLog log;

    // Needs at least one recorded request, because back() on an empty container is undefined.
    const HapticRequest& Last() const { return haptics.requests().back(); }
};

TEST_F(Haptics, EveryPatternIsRecordedAndLoggedByName) {
    // The last two rows have nothing to play: None, and 42, a value cast into the enum that must
    // be logged as unknown. They are still recorded, with the outcome Silent.
    const struct {
        HapticPattern pattern;
        const char* line;
        HapticOutcome outcome;
    } cases[] = {
        {HapticPattern::Selection, "Haptics: played Selection", HapticOutcome::Played},
        {HapticPattern::Success, "Haptics: played Success", HapticOutcome::Played},
        {HapticPattern::Warning, "Haptics: played Warning", HapticOutcome::Played},
        {HapticPattern::Failure, "Haptics: played Failure", HapticOutcome::Played},
        {HapticPattern::LightImpact, "Haptics: played LightImpact", HapticOutcome::Played},
        {HapticPattern::MediumImpact, "Haptics: played MediumImpact", HapticOutcome::Played},
        {HapticPattern::HeavyImpact, "Haptics: played HeavyImpact", HapticOutcome::Played},
        {HapticPattern::RigidImpact, "Haptics: played RigidImpact", HapticOutcome::Played},
        {HapticPattern::SoftImpact, "Haptics: played SoftImpact", HapticOutcome::Played},
        {HapticPattern::None, "Haptics: nothing to play for None", HapticOutcome::Silent},
        {static_cast<HapticPattern>(42), "Haptics: nothing to play for unknown pattern",
         HapticOutcome::Silent},
    };
    // The options are compared after each request to show that they are recorded along with it.
    const HapticOptions options{.plainVibrationFallback = true, .gamepadRumble = false, .gamepad = 2};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Clearing the log for each case lets the check below demand exactly one line per request.
        log.Clear();
        haptics.PlayPattern(c.pattern, options);
        EXPECT_EQ(Last().type, HapticRequestType::Pattern);
        EXPECT_EQ(Last().pattern, c.pattern);
        EXPECT_EQ(Last().options, options);
        EXPECT_EQ(Last().outcome, c.outcome);
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].message, c.line);
    }
    EXPECT_EQ(haptics.requests().size(), std::size(cases));
    // Played leaves out the two silent rows: 11 requests, 9 of them played.
    EXPECT_EQ(haptics.Played().size(), std::size(cases) - 2);
}

// Being off is decided before the request itself is looked at: None is Dropped here, although it
// is Silent while haptics are on. The log line still gives the full details of what was dropped.
TEST_F(Haptics, RequestsWhileOffAreDroppedButRecorded) {
    const struct {
        const char* name;
        std::function<void(HapticsService&)> request;
        const char* line;
    } cases[] = {
        {"pattern", [](HapticsService& h) { h.PlayPattern(HapticPattern::Success); },
         "Haptics: dropped Success (haptics off)"},
        {"none", [](HapticsService& h) { h.PlayPattern(HapticPattern::None); },
         "Haptics: dropped None (haptics off)"},
        {"transient", [](HapticsService& h) { h.PlayTransient(0.5f, 0.05f); },
         "Haptics: dropped transient (intensity 0.5, sharpness 0.05) (haptics off)"},
        {"continuous", [](HapticsService& h) { h.PlayContinuous(1, 0.5f, 1, HapticPattern::None); },
         "Haptics: dropped continuous (intensity 1, sharpness 0.5, 1 s) (haptics off)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new service for each case starts switched on and with an empty list, so the counts and
        // the switch do not carry over. The log is shared and therefore cleared.
        HeadlessHaptics h;
        h.SetActive(false);
        log.Clear();
        c.request(h);
        ASSERT_EQ(h.requests().size(), 1u);
        EXPECT_EQ(h.requests()[0].outcome, HapticOutcome::Dropped);
        EXPECT_FALSE(h.requests()[0].played());
        EXPECT_TRUE(log.Contains(c.line)) << log.Text();

        // Switching on first is how a caller confirms the switch with a pulse.
        h.SetActive(true);
        c.request(h);
        // Only Dropped is ruled out, because the None row turns Silent once haptics are on.
        EXPECT_NE(h.requests().back().outcome, HapticOutcome::Dropped);
    }
}

// The service starts switched on, so the first call changes nothing and logs nothing. Of the two
// calls that switch it off, just the first is logged.
TEST_F(Haptics, SwitchingLogsOnlyChangesAndStopStillGoesThroughWhileOff) {
    haptics.SetActive(true);
    haptics.SetActive(false);
    haptics.SetActive(false);
    haptics.StopContinuous();
    haptics.StartEngine();
    EXPECT_EQ(log.Count("Haptics: switched off"), 1);
    EXPECT_EQ(log.Count("Haptics: switched on"), 0);
    EXPECT_FALSE(haptics.active());

    // Two entries in all: switching on or off is not recorded as a request, while stopping and
    // starting the engine are, even with haptics off.
    ASSERT_EQ(haptics.requests().size(), 2u);
    EXPECT_EQ(haptics.requests()[0].type, HapticRequestType::StopContinuous);
    EXPECT_EQ(haptics.requests()[1].type, HapticRequestType::StartEngine);
    for (const auto& r : haptics.requests()) {
        EXPECT_EQ(r.outcome, HapticOutcome::Played);
        // The outcome Played alone does not make played() true; the type of the request counts as
        // well.
        EXPECT_FALSE(r.played()) << "stopping and starting the engine are not felt";
    }
    EXPECT_TRUE(log.Contains("Haptics: stopped continuous"));
    EXPECT_TRUE(log.Contains("Haptics: started the haptic engine"));
}

// The length is judged before the device: the row with -2 is unsupported and names LightImpact,
// yet it ends Silent without using the fallback. Negative and NaN lengths are both logged as 0 s.
TEST_F(Haptics, ContinuousFallsBackToItsPatternWithoutDeviceSupport) {
    const struct {
        const char* name;
        bool supported;
        float duration;
        HapticPattern fallback;
        HapticOutcome outcome;
        const char* line;
    } cases[] = {
        {"supported", true, 1, HapticPattern::None, HapticOutcome::Played,
         "played continuous (intensity 1, sharpness 0.5, 1 s)"},
        {"unsupported, light impact", false, 1, HapticPattern::LightImpact, HapticOutcome::PlayedFallback,
         "played LightImpact in place of continuous (intensity 1, sharpness 0.5, 1 s) (no continuous haptics "
         "on "
         "this device)"},
        {"unsupported, none", false, 1, HapticPattern::None, HapticOutcome::Silent,
         "nothing to play for continuous (intensity 1, sharpness 0.5, 1 s) (no continuous haptics on this "
         "device, fallback None)"},
        {"no length", true, 0, HapticPattern::LightImpact, HapticOutcome::Silent,
         "nothing to play for continuous (intensity 1, sharpness 0.5, 0 s)"},
        {"negative length", false, -2, HapticPattern::LightImpact, HapticOutcome::Silent,
         "nothing to play for continuous (intensity 1, sharpness 0.5, 0 s)"},
        {"NaN length", true, std::nanf(""), HapticPattern::LightImpact, HapticOutcome::Silent,
         "nothing to play for continuous (intensity 1, sharpness 0.5, 0 s)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        haptics.SetSupportsContinuous(c.supported);
        haptics.PlayContinuous(1, 0.5f, c.duration, c.fallback);
        EXPECT_EQ(Last().type, HapticRequestType::Continuous);
        // The record keeps the fallback that was asked for, even when the continuous haptic itself
        // was played or nothing was.
        EXPECT_EQ(Last().pattern, c.fallback);
        EXPECT_EQ(Last().outcome, c.outcome);
        EXPECT_EQ(Last().played(),
                  c.outcome == HapticOutcome::Played || c.outcome == HapticOutcome::PlayedFallback);
        // The log is not cleared in this loop, so the newest line is the one that belongs to this
        // case.
        EXPECT_EQ(log.entries.back().message, std::string("Haptics: ") + c.line);
    }

    haptics.SetSupportsContinuous(false);
    // Called without a fallback, on a device that needs one, to bring out the default argument.
    haptics.PlayContinuous(1, 1, 1);
    EXPECT_EQ(Last().pattern, HapticPattern::LightImpact) << "the fallback when none is named";
    EXPECT_EQ(Last().outcome, HapticOutcome::PlayedFallback);
}

// Values outside 0 to 1 go to the nearer end, infinities included: 1.5 gives 1 and -0.5 gives 0.
// NaN has no nearer end and becomes 0. The results are compared exactly, since 0.25 must pass
// through unchanged.
TEST_F(Haptics, IntensityAndSharpnessAreClampedToTheUnitRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float in, expected;
    } cases[] = {{0.25f, 0.25f}, {-0.5f, 0}, {1.5f, 1}, {nan, 0}, {inf, 1}, {-inf, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        haptics.PlayTransient(c.in, c.in);
        EXPECT_EQ(Last().intensity, c.expected);
        EXPECT_EQ(Last().sharpness, c.expected);
        // An intensity clamped to 0 still counts as played; it is not turned into Silent the way a
        // length of 0 is.
        EXPECT_TRUE(Last().played());
        haptics.PlayContinuous(c.in, c.in, 2);
        EXPECT_EQ(Last().intensity, c.expected);
        EXPECT_EQ(Last().sharpness, c.expected);
        // The length is not held to the unit range: 2 seconds stay 2.
        EXPECT_EQ(Last().duration, 2);
    }
}

} // namespace
