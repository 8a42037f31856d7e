/*
 * Describes the configuration's fields to the reflection system and checks the values after they
 * are read. AfterLoad leans on the two helpers: AppliedProfile tells whether a quality list holds
 * the profile the game would apply, and LevelTemplate turns a levelOrder entry into the template
 * name passed to the read context. An empty levelOrder is an error that ends the checks. A missing
 * profile or an out-of-range minRandomLevelStart gives a warning, and the latter is also corrected
 * in place.
 */
#include "game/data/GameConfig.h"

#include "engine/reflect/TypeBuilder.h"

#include <algorithm>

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

// The number is appended without padding, so an entry of 7 gives "Levels/Level7".
std::string GameConfig::LevelTemplate(int resource) {
    return "Levels/Level" + std::to_string(resource);
}

std::shared_ptr<engine::QualityProfile>
GameConfig::AppliedProfile(const std::vector<std::shared_ptr<engine::QualityProfile>>& profiles) {
    // Zero-based, so a list needs at least three entries: with two, the size test fails and the
    // result is null. A null held in the third place comes back as null too, and AfterLoad warns
    // in both cases.
    constexpr size_t kHigh = 2;
    return profiles.size() > kHigh ? profiles[kHigh] : nullptr;
}

void GameConfig::AfterLoad(engine::ReadContext& ctx) {
    // The splash and every level start apply one of these; menuRPs is applied by nothing.
    for (const auto& [list, field] :
         {std::pair{&splashRPs, "splashRPs"}, std::pair{&gamePlayRPs, "gamePlayRPs"}})
        if (!AppliedProfile(*list)) {
            engine::ReadContext::Scope s(ctx, field);
            ctx.Warning("the game applies the third profile of this list, the high one, and there is none; "
                        "the quality stays as it is");
        }
    // A level start indexes levelOrder with the level number; an empty order has nothing to play.
    if (levelOrder.empty()) {
        engine::ReadContext::Scope s(ctx, "levelOrder");
        ctx.Error("the level order needs at least one level");
        // Stopping here also protects the clamp below: with no levels its upper bound would be 0,
        // under its lower bound of 1, which std::clamp does not allow.
        return;
    }
    for (size_t i = 0; i < levelOrder.size(); ++i) {
        engine::ReadContext::Scope s(ctx, "levelOrder");
        // The index is nested under levelOrder, so a template name can be traced to the entry that
        // asked for it.
        engine::ReadContext::Scope at(ctx, i);
        ctx.UseName(engine::ContentKind::Template, LevelTemplate(levelOrder[i]));
    }
    // Only the random draw past the last level reads it, so the game can still start with the
    // nearest sound value.
    const int levelCount = static_cast<int>(levelOrder.size());
    if (minRandomLevelStart < 1 || minRandomLevelStart > levelCount) {
        // With 20 levels, 0 becomes 1 and 35 becomes 20.
        const int sound = std::clamp(minRandomLevelStart, 1, levelCount);
        engine::ReadContext::Scope s(ctx, "minRandomLevelStart");
        ctx.Warning("the lowest random level must be between 1 and the number of levels (" +
                    std::to_string(levelCount) + "), got " + std::to_string(minRandomLevelStart) +
                    "; random levels start at " + std::to_string(sound));
        // Assigned after the warning is built, so that the message still shows the value that was
        // read.
        minRandomLevelStart = sound;
    }
}

} // namespace game
