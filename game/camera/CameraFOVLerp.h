#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "engine/render/Camera.h"

namespace game {

// Eases the main camera's field of view from FovStart to FovEnd once, over TransitionTime seconds
// of game time; changing FovEnd to a value the view does not show starts the ease again.
class CameraFOVLerp : public engine::Component {
public:
    float FovStart = 60;
    float FovEnd = 40;
    float TransitionTime = 3;
    float _currentFov = 0;
    float _lerpTime = 0;
    engine::Ref<engine::Camera> _camera;

    void Start() override;
    void Update() override { ChangeFOV(); }
    void ChangeFOV();
    static float SmootherStep(float t) { return t * t * t * (t * (6 * t - 15) + 10); }

    static void Reflect(engine::TypeBuilder<CameraFOVLerp>& t);
};

} // namespace game
