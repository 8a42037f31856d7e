#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace game {

// A camera that leans toward the pointer (its vertical position leans along z) and takes the
// weapon's shake as an offset that the same lean motion eases away.
class TweCameraControl : public engine::Component {
public:
    float cameraStretch = 1;
    engine::Vector3 cameraLocaiton;
    engine::Vector3 originalLocation;
    float cameraSpeed = 0;
    engine::Vector2 mouseRatio;
    float baseDirectionalShake = 0.2f;

    void Start() override;
    void Update() override;
    void ScreenShake(float shake);

    static void Reflect(engine::TypeBuilder<TweCameraControl>& t);
};

} // namespace game
