/*
 * Registers the volume's single CamSetup record by name, with no behaviour of its own.
 */
#include "game/level/CamControlTrigger.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

using namespace engine;

void CamControlTrigger::Reflect(engine::TypeBuilder<CamControlTrigger>& t) {
    t.Field("camSetup", &CamControlTrigger::camSetup);
}

} // namespace game
