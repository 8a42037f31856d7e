/*
 * Brings analytics up in a fixed order as the object wakes: the service is initialized first, then
 * told which user it is serving.
 */
#include "game/app/AnalyticsBootstrap.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/platform/AnalyticsService.h"
#include "engine/platform/Platform.h"
#include "game/app/ZunoGamesUtility.h"
#include "game/data/GameConfig.h"

namespace game {

void AnalyticsBootstrap::Reflect(engine::TypeBuilder<AnalyticsBootstrap>& t) {
    t.Field("gameConfig", &AnalyticsBootstrap::gameConfig);
}

void AnalyticsBootstrap::Awake() {
    engine::AnalyticsService& analytics = engine::Platform::analytics();
    // A missing config does not stop the start; the user id is still set afterwards.
    analytics.Initialize(gameConfig ? gameConfig->adjustToken : std::string());
    analytics.SetCustomUserId(com::quillonGames::SDK::ZunoGamesUtility::GetUserId());
}

} // namespace game
