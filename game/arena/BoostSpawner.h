#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {
class GameManager;
}

namespace game::BombArena {

// Places one boost at a time while the match runs: a new one once the last is used up and the
// wait drawn at its placement has passed.
class BoostSpawner : public engine::Component {
public:
    float minSpawnCountdown = 4;
    float maxSpawnCountdown = 8;
    std::vector<float> randomXPositions;
    std::vector<std::string> boostPrefabs;
    float _spawnTimer = 0;
    static inline bool IsBoosterExist = false;
    engine::Ref<GameManager> _gameManager;

    void Start() override;
    void Update() override;
    void SpawnBoost();

    static void Reflect(engine::TypeBuilder<BoostSpawner>& t);
};

} // namespace game::BombArena
