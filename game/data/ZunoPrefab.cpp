/*
 * Keeps the root object alive across scene loads and gives other code a way to it. FindOrCreate
 * returns the existing root or makes one from the template, while FindData only looks for a root,
 * through the reference its caller holds, and creates nothing.
 */
#include "game/data/ZunoPrefab.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/content/Resources.h"
#include "engine/core/World.h"
#include "game/app/Black.h"
#include "game/app/QualityManager.h"
#include "game/audio/VibrationController.h"

namespace game {

void ZunoPrefab::Reflect(engine::TypeBuilder<ZunoPrefab>& t) {
    t.Field("levelFinished", &ZunoPrefab::levelFinished)
        .Field("currentLevelInd", &ZunoPrefab::currentLevelInd)
        .Field("currentStage", &ZunoPrefab::currentStage)
        .Field("slowMotionEffect", &ZunoPrefab::slowMotionEffect)
        .Field("restartLevel", &ZunoPrefab::restartLevel)
        .Field("levelRestartCount", &ZunoPrefab::levelRestartCount)
        .Field("gameData", &ZunoPrefab::gameData)
        .Field("gameConfig", &ZunoPrefab::gameConfig)
        .Field("gameUI", &ZunoPrefab::gameUI)
        .Field("qualityManager", &ZunoPrefab::qualityManager)
        .Field("vibrationController", &ZunoPrefab::vibrationController)
        .Field("black", &ZunoPrefab::black);
}

void ZunoPrefab::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    vibrationController = GetComponent<VibrationController>();
}

ZunoPrefab* ZunoPrefab::FindOrCreate() {
    if (ZunoPrefab* root = engine::FindObjectOfType<ZunoPrefab>()) return root;
    engine::Instantiate(engine::Resources::Load("ZunoPrefab"));
    // A second search gets the component rather than the new object, and gives null if the
    // template brought no root.
    return engine::FindObjectOfType<ZunoPrefab>();
}

GameDatas* ZunoPrefab::FindData(engine::Ref<ZunoPrefab>& root) {
    ZunoPrefab* r = engine::FindOnce(root);
    // The pointer is borrowed, as the root's shared_ptr keeps ownership. It is null without a root
    // or without a record, so callers have to test it.
    return r ? r->gameData.get() : nullptr;
}

} // namespace game
