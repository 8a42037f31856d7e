/*
 * Ties each member of a configuration block to the key it is read under; GameConfig nests two such
 * blocks, so both go through this one table.
 */
#include "game/data/DynamicConfig.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

// The quoted strings are the keys, apart from the C++ names: renaming a member leaves content
// alone, while changing a string cuts it off from values already authored.
void DynamicConfig::Reflect(engine::TypeBuilder<DynamicConfig>& t) {
    t.Field("gameName", &DynamicConfig::gameName)
        .Field("startCoinCount", &DynamicConfig::startCoinCount)
        .Field("startGemCount", &DynamicConfig::startGemCount)
        .Field("minimumDifficulty", &DynamicConfig::minimumDifficulty)
        .Field("gameAndroidStoreLink", &DynamicConfig::gameAndroidStoreLink)
        .Field("gameIOSStoreLink", &DynamicConfig::gameIOSStoreLink)
        .Field("privacyPolicyURL", &DynamicConfig::privacyPolicyURL)
        .Field("termsAndConditionsURL", &DynamicConfig::termsAndConditionsURL)
        .Field("LevelCompletedCC", &DynamicConfig::LevelCompletedCC)
        .Field("LevelCompletedGC", &DynamicConfig::LevelCompletedGC)
        .Field("LevelFailedCC", &DynamicConfig::LevelFailedCC)
        .Field("LevelFailedGC", &DynamicConfig::LevelFailedGC);
}

} // namespace game
