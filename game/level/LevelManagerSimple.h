#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/data/Enums.h"
#include "game/level/StageZuno.h"

namespace game {

// On a level's root: its stages in play order and the duel countdown.
class LevelManagerSimple : public engine::Component {
public:
    bool hasPlayer = false;
    Atmosphere atmosphere = Atmosphere::Day;
    Weather weather = Weather::Beauty;
    int stageIndex = 0;
    std::vector<StageZuno> stages;
    std::vector<engine::Ref<engine::GameObject>> levelStages;
    float fogOffset = 0;
    float countDownTimer = 0;
    float countDownTimerDecrease = 0;
    engine::Ref<engine::GameObject> obstaclesAI;
    engine::Ref<engine::GameObject> enemiesAI;

    static void Reflect(engine::TypeBuilder<LevelManagerSimple>& t);
};

} // namespace game
