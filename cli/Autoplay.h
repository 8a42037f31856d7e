#pragma once

#include <string>

#include "cli/DanceBot.h"
#include "engine/core/Ref.h"

namespace game {
class GameManager;
class UIManager;
class ZunoPlayerController;
} // namespace game

namespace zuno {

// A small bot for headless runs: when the duel's option buttons are shown it takes a moment, then
// presses the first one that can be pressed, and it reports what it pressed, what the player's
// character plays, and how the level ends. On a dance level it dances instead (DanceBot). It never reaches
// into the game: it presses buttons as a player would and reads what the screen and the character show.
class Autoplay {
public:
    // Called after every frame.
    void AfterFrame();
    // Called once the run stops.
    void Finish();

private:
    void WatchCharacter();
    void WatchLevelEnd();

    // Looked up again only once gone (a scene load replaces the level's objects).
    template <class T> T* Find(engine::Ref<T>& cached);

    engine::Ref<game::GameManager> gameManager_;
    engine::Ref<game::UIManager> hud_;
    engine::Ref<game::ZunoPlayerController> player_;
    float shownFor_ = 0;    // seconds the buttons have been pressable this round
    bool pressed_ = false;  // pressed this round; waits until the round reopens
    std::string lastState_; // the character's animator state last reported
    bool endReported_ = false;
    DanceBot dance_;
};

} // namespace zuno
