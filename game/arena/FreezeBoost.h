#pragma once

#include <string>

#include "game/arena/BoostBase.h"

namespace game::BombArena {

// Freezes the opponent of the contestant who runs into it.
class FreezeBoost : public BoostBase {
public:
    std::string particle;

    static void Reflect(engine::TypeBuilder<FreezeBoost>& t);

protected:
    void Boost(int layer, engine::GameObject* collidedObject) override;
};

} // namespace game::BombArena
