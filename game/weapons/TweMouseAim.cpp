/*
 * Turns the object toward the ground point under the pointer. Update casts a ray from the main
 * camera, keeps the hit as lookPoint and eases the rotation toward it; without a pointer, camera
 * or hit, the previous lookPoint stays in force. The camera lean and the aim marker read the same
 * static PointerThisFrame, so all three agree on the pointer.
 */
#include "game/weapons/TweMouseAim.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"

namespace game {

using namespace engine;

void TweMouseAim::Reflect(TypeBuilder<TweMouseAim>& t) {
    t.Field("lookSpeed", &TweMouseAim::lookSpeed)
        .Field("layers", &TweMouseAim::layers)
        .Field("lookPoint", &TweMouseAim::lookPoint)
        .Field("lookDirection", &TweMouseAim::lookDirection)
        .Field("lookRotation", &TweMouseAim::lookRotation)
        .Field("baseLocation", &TweMouseAim::baseLocation);
}

std::optional<Vector2> TweMouseAim::PointerThisFrame() {
    if (Input::touchCount() > 0) return Input::GetTouch(0).position;
    const Vector3 mouse = Input::mousePosition();
    if (Input::GetAxisRaw("Mouse X") != 0 || Input::GetAxisRaw("Mouse Y") != 0 ||
        Input::GetMouseButtonDown(0))
        return Vector2(mouse.x, mouse.y);
    return std::nullopt;
}

void TweMouseAim::Update() {
    Transform& t = transform();
    const std::optional<Vector2> pointer = PointerThisFrame();
    if (engine::Camera* camera = engine::Camera::main(); camera && pointer) {
        Ray ray = camera->ScreenPointToRay({pointer->x, pointer->y, 0});
        RaycastHit hit;
        // The hit's height is replaced by the object's own, so that it turns level instead of
        // tilting toward the ground.
        if (Physics::Raycast(ray.origin, ray.direction, hit, 1000, layers))
            lookPoint = {hit.point.x, t.position().y, hit.point.z};
    }
    // Worked out even without a new pointer, since the object may have moved relative to the point
    // it keeps facing.
    lookDirection = (lookPoint - t.position()).normalized();
    // Standing on the aimed point leaves no direction to turn to.
    if (lookDirection == Vector3::zero()) return;
    lookRotation = Quaternion::LookRotation(lookDirection);
    t.SetRotation(
        Quaternion::Lerp(t.rotation(), lookRotation, Mathf::Clamp01(lookSpeed * Time::deltaTime())));
}

} // namespace game
