/*
 * Shakes the camera by a given or stored value. SetupSC has to run first unless _camShake is
 * already set, since the shake methods do not search for it.
 */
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

void ShakeCamera::ShakeCam(float value) {
    // One value fills both arguments: ShakeCam(0.5) calls Shake(0.5, false, 0.5). Without a camera
    // shake the call does nothing.
    if (CamShake* shake = _camShake.get()) shake->Shake(value, false, value);
}

void ShakeCamera::ShakeCamMyValue() {
    ShakeCam(myValue);
}

} // namespace game
