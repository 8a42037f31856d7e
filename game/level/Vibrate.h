#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/audio/VibrationController.h"

namespace game {

// A stage's haptic pulse: plays through the haptics player it is handed at level start.
class Vibrate : public engine::Component {
public:
    engine::Ref<VibrationController> vibrationController;

    static void Reflect(engine::TypeBuilder<Vibrate>& t) {
        t.Field("vibrationController", &Vibrate::vibrationController);
    }
};

} // namespace game
