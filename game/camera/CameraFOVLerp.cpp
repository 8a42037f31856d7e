/*
 * Advances a smoothstep ease each frame through ChangeFOV and writes the result to the main camera
 * found in Start. _currentFov begins at 0, away from FovEnd, which sets off the first ease.
 */
#include "game/camera/CameraFOVLerp.h"

#include "engine/reflect/TypeBuilder.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace game {

using namespace engine;

void CameraFOVLerp::Reflect(engine::TypeBuilder<CameraFOVLerp>& t) {
    t.Field("FovStart", &CameraFOVLerp::FovStart)
        .Field("FovEnd", &CameraFOVLerp::FovEnd)
        .Field("TransitionTime", &CameraFOVLerp::TransitionTime)
        .Field("_currentFov", &CameraFOVLerp::_currentFov)
        .Field("_lerpTime", &CameraFOVLerp::_lerpTime)
        .Field("_camera", &CameraFOVLerp::_camera)
        .Method("ChangeFOV", &CameraFOVLerp::ChangeFOV);
}

void CameraFOVLerp::Start() {
    _camera = Camera::main();
}

void CameraFOVLerp::ChangeFOV() {
    const float gap = std::fabs(_currentFov - FovEnd);
    if (gap > Mathf::Epsilon) {
        _lerpTime += Time::deltaTime();
        // A transition time of 0 (or less) reaches the end at once instead of dividing by it.
        const float u = TransitionTime > 0 ? Mathf::Clamp01(_lerpTime / TransitionTime) : 1;
        // With 60 to 40 over 3 seconds, 0.75 seconds gives u = 0.25, an eased 0.15625 and a view
        // of 56.875.
        _currentFov = FovStart + (FovEnd - FovStart) * (u * u * (3 - 2 * u));
    } else if (gap < Mathf::Epsilon) {
        // Rewinds the clock on arrival, so a new FovEnd eases from FovStart again.
        _lerpTime = 0;
    }
    if (Camera* camera = _camera.get()) camera->fieldOfView = _currentFov;
}

} // namespace game
