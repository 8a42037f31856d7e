#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CharacterController.h"

namespace game {

// Walks the character mover with the input axes, turned by the camera's yaw; gravity is a
// constant sink speed, not an acceleration.
class TwePlayerMovement : public engine::Component {
public:
    engine::Ref<engine::CharacterController> cc;
    float moveSpeed = 1;
    float gravity = 0;
    engine::Ref<engine::GameObject> CameraObject;
    engine::Vector3 moveDirection;

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<TwePlayerMovement>& t);
};

} // namespace game
