/*
 * Turns haptic calls into requests, settles the outcome of each and hands it to `Perform`. Play
 * calls clean their numbers, choose an outcome and go through `Submit`, which marks them dropped
 * while haptics are inactive. Stopping and starting the engine go straight to `Perform`. Dropped
 * and silent requests are performed too, so `Perform` has to look at the outcome before it plays
 * anything.
 */
#include "engine/platform/HapticsService.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {
// Relies on Selection and None being the lowest and highest values of the enum; a pattern added
// outside them would count as unknown.
bool IsKnown(HapticPattern pattern) {
    const int value = static_cast<int>(pattern);
    return value >= static_cast<int>(HapticPattern::Selection) &&
           value <= static_cast<int>(HapticPattern::None);
}

bool Plays(HapticPattern pattern) {
    return IsKnown(pattern) && pattern != HapticPattern::None;
}

// NaN reads as nothing at all rather than slipping past the bounds.
float Clamp01(float v) {
    if (std::isnan(v) || v < 0) return 0;
    return v > 1 ? 1 : v;
}

std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
} // namespace

// The argument has no name because only its type matters, to pick the overload.
std::span<const EnumName> NamesOf(HapticPattern) {
    static constexpr auto names =
        NumberedNames({"Selection", "Success", "Warning", "Failure", "LightImpact", "MediumImpact",
                       "HeavyImpact", "RigidImpact", "SoftImpact", "None"});
    return names;
}

std::span<const EnumName> NamesOf(HapticOutcome) {
    static constexpr auto names = NumberedNames({"Played", "PlayedFallback", "Dropped", "Silent"});
    return names;
}

const char* ToString(HapticPattern pattern) {
    return NameOf(pattern, "unknown pattern");
}

const char* ToString(HapticOutcome outcome) {
    return NameOf(outcome, "unknown outcome");
}

// Stop and start requests do not count as played, whatever their outcome says.
bool HapticRequest::played() const {
    const bool play = type == HapticRequestType::Pattern || type == HapticRequestType::Transient ||
                      type == HapticRequestType::Continuous;
    return play && (outcome == HapticOutcome::Played || outcome == HapticOutcome::PlayedFallback);
}

std::string HapticRequest::Describe() const {
    std::string what;
    switch (type) {
    case HapticRequestType::Pattern:
        what = ToString(pattern);
        break;
    case HapticRequestType::Transient:
        what = "transient (intensity " + Number(intensity) + ", sharpness " + Number(sharpness) + ")";
        break;
    case HapticRequestType::Continuous:
        what = "continuous (intensity " + Number(intensity) + ", sharpness " + Number(sharpness) + ", " +
               Number(duration) + " s)";
        break;
    case HapticRequestType::StopContinuous:
        // Returns early because the outcome plays no part in how a stop or a start is described.
        return "stopped continuous";
    case HapticRequestType::StartEngine:
        return "started the haptic engine";
    }
    const bool continuous = type == HapticRequestType::Continuous;
    switch (outcome) {
    case HapticOutcome::Played:
        return "played " + what;
    case HapticOutcome::PlayedFallback:
        // Here `pattern` is the fallback that plays and `what` is the continuous request it
        // replaces.
        return std::string("played ") + ToString(pattern) + " in place of " + what +
               " (no continuous haptics on this device)";
    case HapticOutcome::Dropped:
        return "dropped " + what + " (haptics off)";
    case HapticOutcome::Silent:
        // A silent continuous request with a positive duration means that the device lacks support
        // and the fallback does not play either; with duration 0 the plain text below is used.
        if (continuous && duration > 0)
            return "nothing to play for " + what + " (no continuous haptics on this device, fallback " +
                   ToString(pattern) + ")";
        return "nothing to play for " + what;
    }
    // Reached only when the outcome is none of the values above.
    return what;
}

void HapticsService::PlayPattern(HapticPattern pattern, const HapticOptions& options) {
    HapticRequest r;
    r.type = HapticRequestType::Pattern;
    r.pattern = pattern;
    r.options = options;
    r.outcome = Plays(pattern) ? HapticOutcome::Played : HapticOutcome::Silent;
    Submit(r);
}

void HapticsService::PlayTransient(float intensity, float sharpness, const HapticOptions& options) {
    HapticRequest r;
    r.type = HapticRequestType::Transient;
    r.intensity = Clamp01(intensity);
    r.sharpness = Clamp01(sharpness);
    r.options = options;
    Submit(r);
}

void HapticsService::PlayContinuous(float intensity, float sharpness, float duration, HapticPattern fallback,
                                    const HapticOptions& options) {
    HapticRequest r;
    r.type = HapticRequestType::Continuous;
    r.pattern = fallback;
    r.intensity = Clamp01(intensity);
    r.sharpness = Clamp01(sharpness);
    // NaN and negative durations become 0, while positive infinity passes through.
    r.duration = std::isnan(duration) || duration < 0 ? 0 : duration;
    r.options = options;
    // Duration is tested before device support, so a request of no length does not set off the
    // fallback pattern. A supported request keeps the default outcome.
    if (r.duration <= 0)
        r.outcome = HapticOutcome::Silent;
    else if (!supportsContinuous())
        r.outcome = Plays(fallback) ? HapticOutcome::PlayedFallback : HapticOutcome::Silent;
    Submit(r);
}

// Skips `Submit`, so a stop issued while haptics are inactive is not marked dropped.
void HapticsService::StopContinuous() {
    HapticRequest r;
    r.type = HapticRequestType::StopContinuous;
    Perform(r);
}

void HapticsService::StartEngine() {
    HapticRequest r;
    r.type = HapticRequestType::StartEngine;
    Perform(r);
}

void HapticsService::SetActive(bool active) {
    if (active == isActive) return;
    // Set before the hook runs, so that `ActiveChanged` already sees the new state; setting the
    // same value again does not call it.
    isActive = active;
    ActiveChanged(active);
}

void HapticsService::Submit(HapticRequest request) {
    // Overrides whatever outcome the caller chose, so even a silent request is reported as dropped
    // while inactive.
    if (!isActive) request.outcome = HapticOutcome::Dropped;
    Perform(request);
}

} // namespace engine
