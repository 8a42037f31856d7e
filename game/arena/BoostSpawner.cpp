/*
 * Puts boosts into the arena while the match runs, one at a time. Update needs both an expired
 * timer and a clear IsBoosterExist; SpawnBoost sets that flag and BoostBase::Kill clears it.
 */
#include "game/arena/BoostSpawner.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/content/Resources.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/level/GameManager.h"

namespace game::BombArena {

using namespace engine;

void BoostSpawner::Reflect(TypeBuilder<BoostSpawner>& t) {
    t.Field("minSpawnCountdown", &BoostSpawner::minSpawnCountdown)
        .Field("maxSpawnCountdown", &BoostSpawner::maxSpawnCountdown)
        .Field("randomXPositions", &BoostSpawner::randomXPositions)
        .Field("boostPrefabs", &BoostSpawner::boostPrefabs)
        .Field("_spawnTimer", &BoostSpawner::_spawnTimer)
        .Method("SpawnBoost", &BoostSpawner::SpawnBoost);
}

void BoostSpawner::Start() {
    // The flag is static, so a boost left unused in the last arena would otherwise block this one.
    IsBoosterExist = false;
    _gameManager = FindObjectOfType<GameManager>();
}

void BoostSpawner::Update() {
    const GameManager* gm = _gameManager.get();
    if (!gm || gm->GameState() != GameType::GameState::GAME) return;
    // The timer runs on while a boost lies there, so the next one can follow at once after a use.
    if (_spawnTimer > 0) _spawnTimer -= Time::deltaTime();
    if (_spawnTimer <= 0 && !IsBoosterExist) SpawnBoost();
}

void BoostSpawner::SpawnBoost() {
    if (boostPrefabs.empty()) return;
    const size_t i = static_cast<size_t>(Random::Range(0, static_cast<int>(boostPrefabs.size())));
    Vector3 at;
    // The order of boostPrefabs matters: its second entry is placed as the gate, whatever it
    // holds.
    if (i == 1) {
        // The gate stands on the centre line, where bombs cross it.
        float x = randomXPositions.empty() ? 0
                                           : randomXPositions[static_cast<size_t>(Random::Range(
                                                 0, static_cast<int>(randomXPositions.size())))];
        at = {x, 0, 0};
    } else {
        float x = Random::Range(-5.0f, 5.0f);
        // Four boosts in five land on the player's court.
        float z = Random::value() > 0.2f ? Random::Range(-13.0f, -1.5f) : Random::Range(1.5f, 13.0f);
        at = {x, 1, z};
    }
    // Drawn before the load, so that after a failed one the next try waits for the timer instead
    // of coming every frame.
    _spawnTimer = Random::Range(minSpawnCountdown, maxSpawnCountdown);
    auto tpl = Resources::Load(boostPrefabs[i]);
    GameObject* boost = tpl ? Instantiate(tpl, at, Quaternion::identity()) : nullptr;
    if (!boost) return;
    boost->transform().SetParent(&transform(), true);
    IsBoosterExist = true;
}

} // namespace game::BombArena
