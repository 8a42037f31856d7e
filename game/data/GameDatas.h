#pragma once

#include <string>

#include "engine/content/Asset.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// The player data record: the one record that is saved. Field order is the saved JSON's order.
class GameDatas : public engine::Asset {
public:
    // Balances.
    int coinCount = 0;
    int gemCount = 0;
    // Settings.
    bool soundOn = false;
    bool haptic = false;
    bool music = false;
    bool notification = false;
    float musicVolume = 1;
    float soundFXVolume = 1;
    // Level progress.
    int levelInd = 0;
    int lastPlayedLevelInd = 0;
    bool randomizeLevel = false;
    // The counters that can run for years are doubles: a float stops growing after about 145
    // hours. The JSON is the same number either way.
    double totalSeconds = 0;
    double sessionSeconds = 0;
    float levelGameOverSeconds = 0;
    double levelCompletedSeconds = 0;
    // The last login, and a counter reset at every start.
    std::string lastLoginTime;
    int secretButtonClickCount = 0;

    static void Reflect(engine::TypeBuilder<GameDatas>& t);
};

} // namespace game
