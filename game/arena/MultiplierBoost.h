#pragma once

#include "engine/packages/TextLabel3D.h"
#include "game/arena/BoostBase.h"

namespace game {
class BombSpawner;
}

namespace game::BombArena {

// A gate on the centre line: the first bomb through it makes extra bombs and breaks it.
class MultiplierBoost : public BoostBase {
public:
    engine::Ref<engine::TextLabel3D> text;
    int randomMultiplier = 1;
    engine::Ref<BombSpawner> _bombSpawner;

    void Init();

    static void Reflect(engine::TypeBuilder<MultiplierBoost>& t);

protected:
    // The gate is nobody's target: it never looks up the contestants.
    void Setup() override { Init(); }
    void Boost(int layer, engine::GameObject* collidedObject) override;
    // The broken gate stays in the arena.
    void Kill() override;
};

} // namespace game::BombArena
