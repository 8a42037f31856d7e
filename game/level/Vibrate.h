#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "game/audio/HapticKind.h"
#include "game/audio/VibrationController.h"

namespace game {

// A stage event's haptic pulse: plays through the haptics player it is handed at level start.
class Vibrate : public engine::Component {
public:
    HapticKind myHapticType = HapticKind::Selection;
    engine::Ref<VibrationController> vibrationController;

    void SetupV(VibrationController* vc);
    void VibrateMe(HapticKind hapticType);
    void VibrateMyHapticType();
    // For buttons and animation events, which pass the kind as its number.
    void VibrateMeKind(int hapticType) { VibrateMe(static_cast<HapticKind>(hapticType)); }

    static void Reflect(engine::TypeBuilder<Vibrate>& t);

private:
    VibrationController* Controller();
};

} // namespace game
