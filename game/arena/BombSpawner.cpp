#include "game/arena/BombSpawner.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/content/Resources.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/arena/Bomb.h"
#include "game/level/GameManager.h"

namespace game {

using namespace engine;

void BombSpawner::Reflect(TypeBuilder<BombSpawner>& t) {
    t.Field("spawnedBombLimit", &BombSpawner::spawnedBombLimit)
        .Field("spawnCountdown", &BombSpawner::spawnCountdown)
        .Field("bombPrefab", &BombSpawner::bombPrefab, ContentKind::Template)
        .Field("_spawnTimer", &BombSpawner::_spawnTimer)
        .Method("SpawnBomb", &BombSpawner::SpawnBomb);
}

void BombSpawner::Start() {
    // A new arena starts with no bombs, whatever the last one left behind.
    Bombs.clear();
    CurrentBombCount = 0;
    _gameManager = FindObjectOfType<GameManager>();
}

void BombSpawner::Update() {
    const GameManager* gm = _gameManager.get();
    if (!gm || gm->GameState() != GameType::GameState::GAME) return;
    if (_spawnTimer > 0) _spawnTimer -= Time::deltaTime();
    if (CurrentBombCount < spawnedBombLimit && _spawnTimer <= 0) SpawnBomb();
}

GameObject* BombSpawner::CreateBomb() {
    auto tpl = Resources::Load(bombPrefab);
    GameObject* bomb = tpl ? Instantiate(tpl, &transform()) : nullptr;
    if (!bomb) return nullptr;
    // Every bomb counts, the gate's too: each explosion lowers the count, so a bomb left out would
    // let the spawner drop past its limit, and the rival would not see it.
    ++CurrentBombCount;
    Bombs.emplace_back(bomb->GetComponent<BombArena::Bomb>());
    return bomb;
}

void BombSpawner::SpawnBomb() {
    float x = Random::Range(-5.5f, 5.5f);
    float z = Random::Range(-13.5f, 13.5f);
    _spawnTimer = spawnCountdown;
    GameObject* bomb = CreateBomb();
    if (!bomb) return;
    bomb->transform().SetLocalPosition({x, 5, z});
}

} // namespace game
