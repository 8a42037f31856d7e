#pragma once

#include <string>

#include "engine/core/EnumName.h"

namespace engine {

// The predefined patterns a device offers. The values are fixed, so content and game enums can
// map onto them by number as well as by name.
enum class HapticPattern {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

std::span<const EnumName> NamesOf(HapticPattern);
const char* ToString(HapticPattern pattern);

struct HapticOptions {
    static constexpr int kAllGamepads = -1;

    // On a device without the requested pattern, buzz the plain vibration motor instead.
    bool plainVibrationFallback = false;
    bool gamepadRumble = true;
    // Which gamepad rumbles, or kAllGamepads.
    int gamepad = kAllGamepads;

    bool operator==(const HapticOptions&) const = default;
};

enum class HapticRequestType { Pattern, Transient, Continuous, StopContinuous, StartEngine };

enum class HapticOutcome {
    Played,
    // A continuous haptic on a device without continuous haptics: its fallback pattern played.
    PlayedFallback,
    // Haptics are off.
    Dropped,
    // Nothing to play: the None pattern, a continuous haptic of no length, or one whose
    // fallback is None on a device without continuous haptics.
    Silent,
};

std::span<const EnumName> NamesOf(HapticOutcome);
const char* ToString(HapticOutcome outcome);

// One request as the service handled it. Intensity and sharpness are clamped to 0..1 and the
// duration to at least 0; fields a request type does not use stay at their defaults.
struct HapticRequest {
    HapticRequestType type = HapticRequestType::Pattern;
    // The pattern asked for; for a continuous haptic, its fallback.
    HapticPattern pattern = HapticPattern::None;
    float intensity = 0;
    float sharpness = 0;
    float duration = 0;
    HapticOptions options;
    // Stopping and starting the engine always go through and read as Played.
    HapticOutcome outcome = HapticOutcome::Played;

    // Whether something was felt. Stopping and starting the engine are not plays.
    bool played() const;
    // One line for the log, e.g. "played Success" or "dropped Success (haptics off)".
    std::string Describe() const;
};

// Haptic feedback. The base decides what each request comes to (the active flag, clamping, the
// fallback for continuous haptics); an implementation only carries out the verdict in Perform.
// Requests are dropped while haptics are off, never queued: to confirm switching haptics on,
// set the flag first and play afterwards.
class HapticsService {
public:
    virtual ~HapticsService() = default;

    void PlayPattern(HapticPattern pattern, const HapticOptions& options = {});
    // A short tap; intensity and sharpness run from 0 to 1.
    void PlayTransient(float intensity, float sharpness, const HapticOptions& options = {});
    // A buzz lasting duration seconds. A device without continuous haptics plays the fallback
    // pattern instead (a light impact unless the caller names another; None plays nothing).
    void PlayContinuous(float intensity, float sharpness, float duration,
                        HapticPattern fallback = HapticPattern::LightImpact,
                        const HapticOptions& options = {});
    // Stopping always goes through, also while haptics are off.
    void StopContinuous();
    // iOS needs its haptic engine started before the first request; elsewhere this does nothing.
    void StartEngine();

    // On by default. Switching off does not stop a continuous haptic that is already running.
    void SetActive(bool active);
    bool active() const { return isActive; }
    virtual bool supportsContinuous() const = 0;

protected:
    // Sees every request, dropped and silent ones too, so that they can be recorded; a device
    // plays only those whose played() is true, and carries out stops and engine starts.
    virtual void Perform(const HapticRequest& request) = 0;
    // Told when the active flag changes, for the log.
    virtual void ActiveChanged(bool active) { (void)active; }

private:
    void Submit(HapticRequest request);
    bool isActive = true;
};

} // namespace engine
