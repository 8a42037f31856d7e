/*
 * Binds the fields of one condensed stage by name. The stage is a plain struct held by value in
 * LevelManagerSimple::stages, so copying it copies the fields but shares the CamSetup.
 */
#include "game/level/StageZuno.h"
#include "engine/reflect/TypeBuilder.h"

#include "game/level/EventingScript.h"

namespace game {

void StageZuno::Reflect(engine::TypeBuilder<StageZuno>& t) {
    // A stage whose speed was never filled in has characterSpeed 0, not the 10 that PlayerSetup
    // starts with.
    t.Field("musicType", &StageZuno::musicType)
        .Field("nextStageTrigger", &StageZuno::nextStageTrigger)
        .Field("cameraSetup", &StageZuno::cameraSetup)
        .Field("playerPosition", &StageZuno::playerPosition)
        .Field("dontUsePlayerPosition", &StageZuno::dontUsePlayerPosition)
        .Field("characterSpeed", &StageZuno::characterSpeed)
        .Field("stageObjects", &StageZuno::stageObjects)
        .Field("eventing", &StageZuno::eventing)
        .Field("countDownTimer", &StageZuno::countDownTimer)
        .Field("successFillRate", &StageZuno::successFillRate)
        .Field("gemCount", &StageZuno::gemCount);
}

} // namespace game
