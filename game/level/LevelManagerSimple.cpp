/*
 * Binds the level root's settings, stage lists and countdown values to string names, so that the
 * type builder can reach them without knowing the class.
 */
#include "game/level/LevelManagerSimple.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void LevelManagerSimple::Reflect(engine::TypeBuilder<LevelManagerSimple>& t) {
    // Each name is a string separate from the member, so renaming a member does not change the
    // name it is registered under.
    t.Field("hasPlayer", &LevelManagerSimple::hasPlayer)
        .Field("atmosphere", &LevelManagerSimple::atmosphere)
        .Field("weather", &LevelManagerSimple::weather)
        .Field("stageIndex", &LevelManagerSimple::stageIndex)
        .Field("stages", &LevelManagerSimple::stages)
        .Field("levelStages", &LevelManagerSimple::levelStages)
        .Field("fogOffset", &LevelManagerSimple::fogOffset)
        .Field("countDownTimer", &LevelManagerSimple::countDownTimer)
        .Field("countDownTimerDecrease", &LevelManagerSimple::countDownTimerDecrease)
        .Field("obstaclesAI", &LevelManagerSimple::obstaclesAI)
        .Field("enemiesAI", &LevelManagerSimple::enemiesAI);
}

} // namespace game
