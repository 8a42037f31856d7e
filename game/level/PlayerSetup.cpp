/*
 * Binds the stage's player settings by name; a playerPosition set before Awake is replaced there
 * by the component's own transform.
 */
#include "game/level/PlayerSetup.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

using namespace engine;

void PlayerSetup::Reflect(engine::TypeBuilder<PlayerSetup>& t) {
    t.Field("dontUsePlayerPosition", &PlayerSetup::dontUsePlayerPosition)
        .Field("playerPosition", &PlayerSetup::playerPosition)
        .Field("characterSpeed", &PlayerSetup::characterSpeed);
}

} // namespace game
