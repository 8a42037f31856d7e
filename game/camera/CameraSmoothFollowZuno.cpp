/*
 * Eases a node toward its target's position and turns it by a fraction of the remaining rotation
 * each frame; without a target the node stays as it is.
 */
#include "game/camera/CameraSmoothFollowZuno.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace game {

using namespace engine;

void CameraSmoothFollowZuno::Reflect(engine::TypeBuilder<CameraSmoothFollowZuno>& t) {
    t.Field("target", &CameraSmoothFollowZuno::target)
        .Field("movementTime", &CameraSmoothFollowZuno::movementTime)
        .Field("rotationSpeed", &CameraSmoothFollowZuno::rotationSpeed)
        .Field("refPos", &CameraSmoothFollowZuno::refPos)
        .Field("refRot", &CameraSmoothFollowZuno::refRot);
}

void CameraSmoothFollowZuno::Update() {
    Transform* followed = target.get();
    if (!followed) return;
    const float dt = Time::deltaTime();
    Transform& node = transform();
    // refPos is the velocity SmoothDamp carries from frame to frame, not a position; resetting it
    // would make the motion start from rest.
    node.SetPosition(Vector3::SmoothDamp(node.position(), followed->position(), refPos, movementTime,
                                         Mathf::Infinity, dt));
    node.SetRotation(Quaternion::Slerp(node.rotation(), followed->rotation(), rotationSpeed * dt));
}

} // namespace game
