#include "game/audio/VibrationController.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

void VibrationController::Reflect(engine::TypeBuilder<VibrationController>& t) {
    t.Method("Vibrate", &VibrationController::VibrateKind);
}

void VibrationController::Vibrate(HapticKind kind) {
    requests.push_back({kind, 0, 0, false, 0});
}

void VibrationController::Vibrate(float intensity, float sharpness) {
    requests.push_back({HapticKind::None, intensity, sharpness, true, 0});
}

void VibrationController::Vibrate(float intensity, float sharpness, float duration) {
    requests.push_back({HapticKind::None, intensity, sharpness, false, duration});
}

} // namespace game
