#include "game/data/GameConfig.h"

#include "engine/reflect/ReadContext.h"

namespace game {

void GameConfig::Reflect(engine::TypeBuilder<GameConfig>& t) {
    t.Field("publisher", &GameConfig::publisher)
        .Field("gamePlayJoysticMode", &GameConfig::gamePlayJoysticMode)
        .Field("splashRPs", &GameConfig::splashRPs)
        .Field("menuRPs", &GameConfig::menuRPs)
        .Field("gamePlayRPs", &GameConfig::gamePlayRPs)
        .Field("minRandomLevelStart", &GameConfig::minRandomLevelStart)
        .Field("minUpdateRequestLevelInd", &GameConfig::minUpdateRequestLevelInd)
        .Field("levelOrder", &GameConfig::levelOrder)
        .Field("adjustToken", &GameConfig::adjustToken)
        .Field("adjustTokenInterClick", &GameConfig::adjustTokenInterClick)
        .Field("adjustTokenInterImpression", &GameConfig::adjustTokenInterImpression)
        .Field("adjustTokenRewardedClick", &GameConfig::adjustTokenRewardedClick)
        .Field("adjustTokenRewardedImpression", &GameConfig::adjustTokenRewardedImpression)
        .Field("level_end", &GameConfig::level_end)
        .Field("level_end_every10", &GameConfig::level_end_every10)
        .Field("level_end_every5", &GameConfig::level_end_every5)
        .Field("ironSourceAppKey_Android", &GameConfig::ironSourceAppKey_Android)
        .Field("ironSourceAppKey_Ios", &GameConfig::ironSourceAppKey_Ios)
        .Field("dynamicConfigLocal", &GameConfig::dynamicConfigLocal)
        .Field("dynamicConfig", &GameConfig::dynamicConfig);
}

void GameConfig::AfterLoad(engine::ReadContext& ctx) {
    // A level start indexes levelOrder with the level number; an empty order has nothing to play.
    if (levelOrder.empty()) {
        engine::ReadContext::Scope s(ctx, "levelOrder");
        ctx.Error("the level order needs at least one level");
    }
    if (minRandomLevelStart < 1 || minRandomLevelStart > static_cast<int>(levelOrder.size())) {
        engine::ReadContext::Scope s(ctx, "minRandomLevelStart");
        ctx.Error("the lowest random level must be between 1 and the number of levels");
    }
}

} // namespace game
