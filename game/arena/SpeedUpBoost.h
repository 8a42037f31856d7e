#pragma once

#include "game/arena/BoostBase.h"

namespace game::BombArena {

// Despite its name it enlarges the contestant who runs into it.
class SpeedUpBoost : public BoostBase {
public:
    float scale = 1.6f;

    static void Reflect(engine::TypeBuilder<SpeedUpBoost>& t);

protected:
    void Boost(int layer, engine::GameObject* collidedObject) override;
};

} // namespace game::BombArena
