#include "game/level/ShakeCamera.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/World.h"

namespace game {

void ShakeCamera::Reflect(engine::TypeBuilder<ShakeCamera>& t) {
    t.Field("myValue", &ShakeCamera::myValue)
        .Field("_camShake", &ShakeCamera::_camShake)
        .Method("SetupSC", &ShakeCamera::SetupSC)
        .Method("ShakeCam", &ShakeCamera::ShakeCam)
        .Method("ShakeCamMyValue", &ShakeCamera::ShakeCamMyValue);
}

void ShakeCamera::SetupSC() {
    _camShake = engine::FindObjectOfType<CamShake>();
}

// The camera's own Shake only keeps the length; ShakeNew is the one that moves it, so a stage
// event's hit is felt on the screen.
void ShakeCamera::ShakeCam(float value) {
    if (CamShake* shake = _camShake.get()) shake->ShakeNew(value, false, value);
}

void ShakeCamera::ShakeCamMyValue() {
    ShakeCam(myValue);
}

} // namespace game
