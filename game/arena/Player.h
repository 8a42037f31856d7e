#pragma once

#include "game/arena/Contestant.h"

namespace game::BombArena {

// The contestant the drag controller steers; losing it fails the level.
class Player : public Contestant {
public:
    static void Reflect(engine::TypeBuilder<Player>& t);

protected:
    void MatchEnd() override;
};

} // namespace game::BombArena
