#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/TypeIdentity.h"
#include "engine/render/QualityProfile.h"
#include "game/data/DynamicConfig.h"
#include "game/data/Enums.h"

namespace game {

// The game's configuration, authored in content and never changed while the game runs.
// Tokens and keys are configuration values: they live in the asset, not in code, and are never logged.
class GameConfig : public engine::Asset {
public:
    // The publisher and the touch controls.
    Publisher publisher = Publisher::NoPublisher;
    GamePlayJoysticMode gamePlayJoysticMode = GamePlayJoysticMode::Drag;
    // Quality profiles of the splash, the menu and the game play.
    std::vector<std::shared_ptr<engine::QualityProfile>> splashRPs;
    std::vector<std::shared_ptr<engine::QualityProfile>> menuRPs;
    std::vector<std::shared_ptr<engine::QualityProfile>> gamePlayRPs;
    // Level order.
    int minRandomLevelStart = 1;
    int minUpdateRequestLevelInd = 0;
    std::vector<int> levelOrder;
    // Analytics and advertising keys.
    std::string adjustToken;
    std::string adjustTokenInterClick;
    std::string adjustTokenInterImpression;
    std::string adjustTokenRewardedClick;
    std::string adjustTokenRewardedImpression;
    std::string level_end;
    std::string level_end_every10;
    std::string level_end_every5;
    std::string ironSourceAppKey_Android;
    std::string ironSourceAppKey_Ios;
    // A second block nothing reads, and the values in effect.
    DynamicConfig dynamicConfigLocal;
    DynamicConfig dynamicConfig;

    // The template of a level: levelOrder holds these numbers.
    static std::string LevelTemplate(int resource);
    // The profile the game applies from a list of quality profiles: the third, the high one; null
    // when the list has none there.
    static std::shared_ptr<engine::QualityProfile>
    AppliedProfile(const std::vector<std::shared_ptr<engine::QualityProfile>>& profiles);

    void AfterLoad(engine::ReadContext& ctx) override;
    static void Reflect(engine::TypeBuilder<GameConfig>& t);
};

} // namespace game
