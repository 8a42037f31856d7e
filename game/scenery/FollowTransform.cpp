/*
 * Copies position and heading from two independent sources; a missing one leaves its part of the
 * transform alone.
 */
#include "game/scenery/FollowTransform.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

using namespace engine;

void FollowTransform::Reflect(TypeBuilder<FollowTransform>& t) {
    t.Field("positionObj", &FollowTransform::positionObj).Field("rotationObj", &FollowTransform::rotationObj);
}

void FollowTransform::Update() {
    Transform& self = transform();
    if (const Transform* p = positionObj.get()) self.SetPosition(p->position());
    if (const Transform* r = rotationObj.get()) {
        const Vector3 own = self.eulerAngles();
        // With own angles (10, 20, 0) and a source yaw of 90 the result is (10, 90, 0).
        self.SetEulerAngles({own.x, r->eulerAngles().y, own.z});
    }
}

} // namespace game
