/*
 * Registers the aiming spot's values, clips and follow target by name, with no behaviour attached.
 */
#include "game/level/FPSTarget.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

using namespace engine;

// Each member is registered under its own name. The three clips are shared pointers, while
// followObject is a Ref to a scene transform, so the two kinds of link are held differently.
void FPSTarget::Reflect(engine::TypeBuilder<FPSTarget>& t) {
    t.Field("clampValue", &FPSTarget::clampValue)
        .Field("dynamicCrouch", &FPSTarget::dynamicCrouch)
        .Field("dynamicCrouchValue", &FPSTarget::dynamicCrouchValue)
        .Field("fpsPosition", &FPSTarget::fpsPosition)
        .Field("headLookAtWeight", &FPSTarget::headLookAtWeight)
        .Field("colliderCenter", &FPSTarget::colliderCenter)
        .Field("colliderHeight", &FPSTarget::colliderHeight)
        .Field("idleOverride", &FPSTarget::idleOverride)
        .Field("deathOverride", &FPSTarget::deathOverride)
        .Field("backToNormal", &FPSTarget::backToNormal)
        .Field("followObject", &FPSTarget::followObject);
}

} // namespace game
