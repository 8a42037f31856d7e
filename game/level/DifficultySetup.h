#pragma once

#include "engine/content/Asset.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// Authored difficulty values; kept so that authored data loads.
class DifficultySetup : public engine::Asset {
public:
    int enemyMaxMissChance = 3;
    float damageMultiplayer = 0.5f;
    float enemyMinHealth = 0;
    float enemyMaxHealth = 0;
    int enemyMaxArmourCount = 0;
    int maximumEnemyInScene = 2;
    float zombieMinHealth = 0;
    float zombieMaxHealth = 0;
    int maximumZombieInScene = 2;

    static void Reflect(engine::TypeBuilder<DifficultySetup>& t);
};

} // namespace game
