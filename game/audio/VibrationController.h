#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "game/audio/HapticKind.h"

namespace game {

// The game's single entry point for haptics, on the root object: every request goes to the
// platform's haptics service, whose active flag decides whether it is felt.
class VibrationController : public engine::Component {
public:
    void Awake() override;

    // A predefined pattern; no plain vibration where the kind is missing.
    void Vibrate(HapticKind kind);
    // A short tap; intensity and sharpness from 0 to 1.
    void Vibrate(float intensity, float sharpness);
    // A buzz lasting duration seconds; nothing where the device has no continuous haptics.
    void Vibrate(float intensity, float sharpness, float duration);
    void VibrateKind(int kind) { Vibrate(static_cast<HapticKind>(kind)); }
    void StopContinuousHaptic();

    static void Reflect(engine::TypeBuilder<VibrationController>& t);
};

} // namespace game
