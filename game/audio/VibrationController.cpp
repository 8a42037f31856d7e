/*
 * Forwards each haptic request to the platform's service with one shared set of options, keeping
 * no state of its own; Awake starts the haptics engine.
 */
#include "game/audio/VibrationController.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/platform/Platform.h"

namespace game {

using namespace engine;

namespace {
// Game controllers rumble too, all of them.
constexpr HapticOptions kOptions{false, true, HapticOptions::kAllGamepads};
} // namespace

// Vibrate is overloaded, so the name "Vibrate" is bound to VibrateKind, which takes a plain int
// and casts it to the kind.
void VibrationController::Reflect(TypeBuilder<VibrationController>& t) {
    t.Method("Vibrate", &VibrationController::VibrateKind)
        .Method("StopContinuousHaptic", &VibrationController::StopContinuousHaptic);
}

void VibrationController::Awake() {
    Platform::haptics().StartEngine();
}

void VibrationController::Vibrate(HapticKind kind) {
    Platform::haptics().PlayPattern(kind, kOptions);
}

void VibrationController::Vibrate(float intensity, float sharpness) {
    Platform::haptics().PlayTransient(intensity, sharpness, kOptions);
}

void VibrationController::Vibrate(float intensity, float sharpness, float duration) {
    Platform::haptics().PlayContinuous(intensity, sharpness, duration, HapticKind::None, kOptions);
}

void VibrationController::StopContinuousHaptic() {
    Platform::haptics().StopContinuous();
}

} // namespace game
