/*
 * Enlarges the contestant who touches the boost, then uses the boost up.
 */
#include "game/arena/SpeedUpBoost.h"

#include "engine/reflect/TypeBuilder.h"

#include "game/arena/Player.h"
#include "game/arena/Rival.h"

namespace game::BombArena {

void SpeedUpBoost::Reflect(engine::TypeBuilder<SpeedUpBoost>& t) {
    t.Base<BoostBase>().Field("scale", &SpeedUpBoost::scale);
}

void SpeedUpBoost::Boost(int layer, engine::GameObject*) {
    if (!IsContestantLayer(layer)) return;
    // The false asks for the toucher itself, where FreezeBoost asks for the opponent.
    if (Contestant* toucher = ContestantOn(layer, false)) toucher->ScaleUp(scale);
    Kill();
}

} // namespace game::BombArena
