#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeIdentity.h"
#include "game/data/GameConfig.h"
#include "game/data/GameDatas.h"

namespace game {

class QualityManager;
class VibrationController;
class Black;

// The root object: survives every scene load and carries what one level scene hands the next.
class ZunoPrefab : public engine::Component {
public:
    int levelFinished = 0;
    int currentLevelInd = 0;
    int currentStage = 0;
    bool slowMotionEffect = false;
    bool restartLevel = false;
    int levelRestartCount = 0;
    std::shared_ptr<GameDatas> gameData;
    std::shared_ptr<GameConfig> gameConfig;
    engine::Ref<engine::GameObject> gameUI;
    engine::Ref<QualityManager> qualityManager;
    engine::Ref<VibrationController> vibrationController;
    engine::Ref<Black> black;

    void Awake() override;

    // The player data through the root, for components that may wake before the root exists (the
    // level start creates it when the splash did not): the root is looked up until it is there.
    static GameDatas* FindData(engine::Ref<ZunoPrefab>& root);
    // The scene's root, made from its template when the scene has none (a level or the menu started
    // without the splash before it); null only when the template cannot be made.
    static ZunoPrefab* FindOrCreate();

    static void Reflect(engine::TypeBuilder<ZunoPrefab>& t);
};

} // namespace game
