/*
 * Registers the stage's camera record, which GameManager shares with its stage entry.
 */
#include "game/level/CameraSetup.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

using namespace engine;

void CameraSetup::Reflect(engine::TypeBuilder<CameraSetup>& t) {
    t.Field("camSetup", &CameraSetup::camSetup);
}

} // namespace game
