/*
 * Eases an object's rotation toward a target, pitch included, by blending from the current
 * rotation each frame.
 */
#include "game/scenery/LookAtObject.h"

#include "engine/reflect/TypeBuilder.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace game {

using namespace engine;

void LookAtObject::Reflect(TypeBuilder<LookAtObject>& t) {
    t.Field("lookAtObj", &LookAtObject::lookAtObj).Field("damp", &LookAtObject::damp);
}

void LookAtObject::Update() {
    const Transform* target = lookAtObj.get();
    if (!target) return;
    Transform& self = transform();
    const Vector3 toTarget = target->position() - self.position();
    // Standing on the target there is no direction to look along.
    if (toTarget.sqrMagnitude() == 0) return;
    const Quaternion look = Quaternion::LookRotation(toTarget, Vector3::up());
    // The share is of the turn still left, so the motion slows as it closes in: damp 5 at a 0.02 s
    // frame covers a tenth. A share capped at 1 lands on the target direction.
    self.SetRotation(
        Quaternion::Slerp(self.rotation(), look, std::clamp(damp * Time::deltaTime(), 0.0f, 1.0f)));
}

} // namespace game
