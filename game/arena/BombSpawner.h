#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {

class GameManager;
namespace BombArena {
class Bomb;
}

// Drops bombs at random points of the arena while the match runs, up to a number of live bombs,
// and keeps the arena's shared list of them.
class BombSpawner : public engine::Component {
public:
    int spawnedBombLimit = 3;
    float spawnCountdown = 2;
    std::string bombPrefab;
    static inline int CurrentBombCount = 0;
    static inline std::vector<engine::Ref<BombArena::Bomb>> Bombs;
    float _spawnTimer = 0;
    engine::Ref<GameManager> _gameManager;

    void Start() override;
    void Update() override;
    void SpawnBomb();

    // Creates a bomb as the spawner's child at the template's own placement and counts it live.
    engine::GameObject* CreateBomb();

    static void Reflect(engine::TypeBuilder<BombSpawner>& t);
};

} // namespace game
