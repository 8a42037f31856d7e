#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "game/audio/HapticKind.h"

namespace game {

// The haptics player on the root object.
class VibrationController : public engine::Component {
public:
    struct Request {
        HapticKind kind = HapticKind::None;
        float intensity = 0;
        float sharpness = 0;
        bool transient = false;
        float duration = 0; // a continuous haptic's length; 0 for kinds and pulses
    };

    void Vibrate(HapticKind kind);
    void Vibrate(float intensity, float sharpness);
    void Vibrate(float intensity, float sharpness, float duration);
    void VibrateKind(int kind) { Vibrate(static_cast<HapticKind>(kind)); }

    // What was asked for, in order.
    std::vector<Request> requests;

    static void Reflect(engine::TypeBuilder<VibrationController>& t);
};

} // namespace game
