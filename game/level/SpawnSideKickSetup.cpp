/*
 * Binds the side-kick settings by name. The spawn count is a field of its own, and nothing here
 * ties it to the length of the skin list.
 */
#include "game/level/SpawnSideKickSetup.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

using namespace engine;

void SpawnSideKickSetup::Reflect(engine::TypeBuilder<SpawnSideKickSetup>& t) {
    t.Field("spawnSideKickSkinTypes", &SpawnSideKickSetup::spawnSideKickSkinTypes)
        .Field("sideKickSpawnCount", &SpawnSideKickSetup::sideKickSpawnCount)
        .Field("sideKicksHasGrenade", &SpawnSideKickSetup::sideKicksHasGrenade);
}

} // namespace game
