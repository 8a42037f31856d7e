/*
 * Aligns a bar with the camera and then places it by its owner; either half is skipped when its
 * source is missing.
 */
#include "game/scenery/HpBarPosition.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/render/Camera.h"

namespace game {

using namespace engine;

void HpBarPosition::Reflect(TypeBuilder<HpBarPosition>& t) {
    t.Field("distY", &HpBarPosition::distY)
        .Field("distZ", &HpBarPosition::distZ)
        .Field("owner", &HpBarPosition::owner);
}

void HpBarPosition::Update() {
    Transform& self = transform();
    if (const Camera* camera = Camera::main()) self.SetEulerAngles(camera->transform().eulerAngles());
    // The offset runs along the world axes, so it does not turn with the owner.
    if (const Transform* o = owner.get()) self.SetPosition(o->position() + Vector3{0, distY, distZ});
}

} // namespace game
