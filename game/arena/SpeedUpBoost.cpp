#include "game/arena/SpeedUpBoost.h"

#include "engine/reflect/TypeBuilder.h"

#include "game/arena/ArenaLayers.h"
#include "game/arena/Player.h"
#include "game/arena/Rival.h"

namespace game::BombArena {

void SpeedUpBoost::Reflect(engine::TypeBuilder<SpeedUpBoost>& t) {
    t.Base<BoostBase>().Field("scale", &SpeedUpBoost::scale);
}

void SpeedUpBoost::Boost(int layer, engine::GameObject*) {
    Contestant* toucher = nullptr;
    if (layer == ArenaLayers::kRival)
        toucher = rival.get();
    else if (layer == ArenaLayers::kPlayer)
        toucher = player.get();
    else
        return;
    if (toucher) toucher->ScaleUp(scale);
    Kill();
}

} // namespace game::BombArena
