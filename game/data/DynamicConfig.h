#pragma once

#include <string>

#include "engine/core/TypeIdentity.h"

namespace game {

// A configuration block of the game asset; the active one is GameConfig::dynamicConfig.
struct DynamicConfig {
    std::string gameName;
    int startCoinCount = 0;
    int startGemCount = 0;
    int minimumDifficulty = 0;
    std::string gameAndroidStoreLink;
    std::string gameIOSStoreLink;
    std::string privacyPolicyURL;
    std::string termsAndConditionsURL;
    int LevelCompletedCC = 0;
    int LevelCompletedGC = 0;
    int LevelFailedCC = 0;
    int LevelFailedGC = 0;

    static void Reflect(engine::TypeBuilder<DynamicConfig>& t);
};

} // namespace game
