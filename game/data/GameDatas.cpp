/*
 * Describes the player record field by field; StartOperations relies on this one description both
 * to write the record as JSON and to read it back.
 */
#include "game/data/GameDatas.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

// A member without an entry here stays out of the save and is lost at exit. A changed key no
// longer matches the records already stored on players' devices.
void GameDatas::Reflect(engine::TypeBuilder<GameDatas>& t) {
    t.Field("coinCount", &GameDatas::coinCount)
        .Field("gemCount", &GameDatas::gemCount)
        .Field("soundOn", &GameDatas::soundOn)
        .Field("haptic", &GameDatas::haptic)
        .Field("music", &GameDatas::music)
        .Field("notification", &GameDatas::notification)
        .Field("musicVolume", &GameDatas::musicVolume)
        .Field("soundFXVolume", &GameDatas::soundFXVolume)
        .Field("levelInd", &GameDatas::levelInd)
        .Field("lastPlayedLevelInd", &GameDatas::lastPlayedLevelInd)
        .Field("randomizeLevel", &GameDatas::randomizeLevel)
        .Field("totalSeconds", &GameDatas::totalSeconds)
        .Field("sessionSeconds", &GameDatas::sessionSeconds)
        .Field("levelGameOverSeconds", &GameDatas::levelGameOverSeconds)
        .Field("levelCompletedSeconds", &GameDatas::levelCompletedSeconds)
        .Field("lastLoginTime", &GameDatas::lastLoginTime)
        .Field("secretButtonClickCount", &GameDatas::secretButtonClickCount);
}

} // namespace game
