/*
 * Pins each state's number, 0 to 5, because GameManager::SetGameStateValue casts plain ints to
 * this enum.
 */
#pragma once

#include <cstdint>

namespace game::GameType {

enum class GameState : int32_t {
    CUT_SCENE = 0,
    DEATH_TIMER = 1,
    FAILED = 2,
    GAME = 3,
    PREPARE = 4,
    SUCCESS = 5
};

} // namespace game::GameType
