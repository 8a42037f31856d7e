#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "game/camera/CamShake.h"

namespace game {

// A stage event's camera shake: intensity and length are one value, so it lasts about that value
// squared seconds of game time (CamShake).
class ShakeCamera : public engine::Component {
public:
    float myValue = 0;
    engine::Ref<CamShake> _camShake;

    void SetupSC();
    void ShakeCam(float value);
    void ShakeCamMyValue();

    static void Reflect(engine::TypeBuilder<ShakeCamera>& t);
};

} // namespace game
