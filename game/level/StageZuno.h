#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/level/CamSetup.h"

namespace game {

class EventingScript;

// A stage as the game uses it, condensed from the stage's components at level start.
struct StageZuno {
    int musicType = 0;
    engine::Ref<engine::GameObject> nextStageTrigger;
    std::shared_ptr<CamSetup> cameraSetup;
    engine::Ref<engine::Transform> playerPosition;
    bool dontUsePlayerPosition = false;
    float characterSpeed = 0;
    engine::Ref<engine::GameObject> stageObjects;
    engine::Ref<EventingScript> eventing;
    float countDownTimer = 0;
    int successFillRate = 0;
    int gemCount = 0;

    static void Reflect(engine::TypeBuilder<StageZuno>& t);
};

} // namespace game
