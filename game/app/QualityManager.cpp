/*
 * Chooses the render quality when a scene starts: a level gets a profile from the configuration's
 * gameplay list, while another scene keeps the profile in force. Both paths set the texture limit
 * to 0.
 */
#include "game/app/QualityManager.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/Log.h"
#include "engine/render/QualitySettings.h"
#include "game/data/GameConfig.h"
#include "game/data/ZunoPrefab.h"

namespace game {

void QualityManager::Reflect(engine::TypeBuilder<QualityManager>& t) {
    t.Field("_zunoPrefab", &QualityManager::_zunoPrefab).Method("SetQuality", &QualityManager::SetQuality);
}

void QualityManager::ApplyProfile(const std::vector<std::shared_ptr<engine::QualityProfile>>& profiles,
                                  const char* listName) {
    // Without a profile the earlier one stays in force; listName serves just to tell in the log
    // which list fell short.
    if (auto profile = GameConfig::AppliedProfile(profiles))
        engine::QualitySettings::SetRenderProfile(std::move(profile));
    else
        engine::Log::Warning(std::string("The configuration's ") + listName +
                             " has no third quality profile; the quality stays as it is");
    engine::QualitySettings::SetMasterTextureLimit(0);
}

void QualityManager::SetQuality(SceneNames sceneName) {
    ZunoPrefab* root = engine::FindOnce(_zunoPrefab);
    if (sceneName == SceneNames::Level && root && root->gameConfig) {
        ApplyProfile(root->gameConfig->gamePlayRPs, "gamePlayRPs");
        return;
    }
    // Reached also for a level whose root or configuration is not found.
    engine::QualitySettings::SetMasterTextureLimit(0);
}

} // namespace game
