/*
 * Sends haptic requests to a vibration controller: the stored kind goes through VibrateMe, which
 * gets the controller from Controller and does nothing if that is null.
 */
#include "game/level/Vibrate.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/World.h"

namespace game {

void Vibrate::Reflect(engine::TypeBuilder<Vibrate>& t) {
    // The name "VibrateMe" is bound to VibrateMeKind, not to the VibrateMe below that takes a
    // HapticKind.
    t.Field("myHapticType", &Vibrate::myHapticType)
        .Field("vibrationController", &Vibrate::vibrationController)
        .Method("VibrateMe", &Vibrate::VibrateMeKind)
        .Method("VibrateMyHapticType", &Vibrate::VibrateMyHapticType);
}

void Vibrate::SetupV(VibrationController* vc) {
    vibrationController = vc;
}

VibrationController* Vibrate::Controller() {
    engine::FindOnce(vibrationController);
    return vibrationController.get();
}

void Vibrate::VibrateMe(HapticKind hapticType) {
    if (VibrationController* vc = Controller()) vc->Vibrate(hapticType);
}

void Vibrate::VibrateMyHapticType() {
    VibrateMe(myHapticType);
}

} // namespace game
