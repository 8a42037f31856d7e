/*
 * Registers the nine difficulty values by name and does nothing else with them.
 */
#include "game/level/DifficultySetup.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

using namespace engine;

// Values that are not loaded keep the header's defaults, such as 3 for enemyMaxMissChance and 0
// for the health ranges. The name damageMultiplayer is registered with that exact spelling.
void DifficultySetup::Reflect(engine::TypeBuilder<DifficultySetup>& t) {
    t.Field("enemyMaxMissChance", &DifficultySetup::enemyMaxMissChance)
        .Field("damageMultiplayer", &DifficultySetup::damageMultiplayer)
        .Field("enemyMinHealth", &DifficultySetup::enemyMinHealth)
        .Field("enemyMaxHealth", &DifficultySetup::enemyMaxHealth)
        .Field("enemyMaxArmourCount", &DifficultySetup::enemyMaxArmourCount)
        .Field("maximumEnemyInScene", &DifficultySetup::maximumEnemyInScene)
        .Field("zombieMinHealth", &DifficultySetup::zombieMinHealth)
        .Field("zombieMaxHealth", &DifficultySetup::zombieMaxHealth)
        .Field("maximumZombieInScene", &DifficultySetup::maximumZombieInScene);
}

} // namespace game
