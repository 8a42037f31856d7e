/*
 * Registers the isActive flag by name; Start puts it back to true, whatever it held before.
 */
#include "game/level/IsActive.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

using namespace engine;

void IsActive::Reflect(engine::TypeBuilder<IsActive>& t) {
    t.Field("isActive", &IsActive::isActive);
}

} // namespace game
