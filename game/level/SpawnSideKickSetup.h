#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "game/data/Enums.h"

namespace game {

// Authored side-kick set-up of a level; kept so that authored data loads.
class SpawnSideKickSetup : public engine::Component {
public:
    std::vector<SideKickSkinType> spawnSideKickSkinTypes;
    int sideKickSpawnCount = 0;
    bool sideKicksHasGrenade = false;

    static void Reflect(engine::TypeBuilder<SpawnSideKickSetup>& t);
};

} // namespace game
