/*
 * Each frame rebuilds moveDirection from the input axes, turns and scales it, adds the sink and
 * hands the step to the controller found in Start.
 */
#include "game/weapons/TwePlayerMovement.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

using namespace engine;

void TwePlayerMovement::Reflect(TypeBuilder<TwePlayerMovement>& t) {
    t.Field("cc", &TwePlayerMovement::cc)
        .Field("moveSpeed", &TwePlayerMovement::moveSpeed)
        .Field("gravity", &TwePlayerMovement::gravity)
        .Field("CameraObject", &TwePlayerMovement::CameraObject)
        .Field("moveDirection", &TwePlayerMovement::moveDirection);
}

void TwePlayerMovement::Start() {
    cc = GetComponent<CharacterController>();
}

void TwePlayerMovement::Update() {
    moveDirection = {Input::GetAxis("Horizontal"), 0, Input::GetAxis("Vertical")};
    // Only the camera's yaw is used, so looking up or down doesn't tilt the walk; without a camera
    // the axes are world axes.
    if (GameObject* camera = CameraObject.get())
        moveDirection = Quaternion::Euler(0, camera->transform().eulerAngles().y, 0) * moveDirection;
    moveDirection = moveDirection * moveSpeed;
    // Subtracted after the scaling, so moveSpeed doesn't change how fast the character sinks.
    moveDirection.y -= gravity * Time::deltaTime();
    if (CharacterController* mover = cc.get()) mover->Move(moveDirection * Time::deltaTime());
}

} // namespace game
