#pragma once

#include <memory>
#include <string>

#include "cli/DanceBot.h"
#include "cli/LevelEndBot.h"
#include "cli/ShellBot.h"
#include "engine/core/Ref.h"

namespace game {
class CameraFollow;
struct CamSetup;
class GameManager;
class GiveMeTheMusic;
class UIManager;
class ZunoPlayerController;
} // namespace game

namespace zuno {

// A small bot for headless runs: when the duel's option buttons are shown it takes a moment, then
// presses the first one that can be pressed, and it reports what it pressed, what the player's
// character plays, the sounds that start and the music fading out, the camera set-up the screen shows,
// and how the level ends. On a dance level it dances instead (DanceBot). It never reaches into the
// game: it presses buttons as a player would and reads what the screen and the character show.
class Autoplay {
public:
    // levels: stop the run once that many levels have ended; 0 for no limit.
    explicit Autoplay(int levels = 0) : levelEnd_(levels > 0), shell_(levels) {}
    // Called after every frame.
    void AfterFrame();
    // Called once the run stops.
    void Finish();

private:
    void WatchCharacter();
    void WatchCamera();
    void WatchLevelEnd();
    void PressAnOption();
    void ListenToSounds();

    // Looked up again only once gone (a scene load replaces the level's objects).
    template <class T> T* Find(engine::Ref<T>& cached);

    engine::Ref<game::GameManager> gameManager_;
    engine::Ref<game::UIManager> hud_;
    engine::Ref<game::ZunoPlayerController> player_;
    engine::Ref<game::GiveMeTheMusic> music_;
    engine::Ref<game::CameraFollow> camera_;
    std::shared_ptr<game::CamSetup> lastCamSetup_; // the set-up last reported
    float shownFor_ = 0;                           // seconds the buttons have been pressable this round
    bool pressed_ = false;                         // pressed this round; waits until the round reopens
    std::string lastState_;                        // the character's animator state last reported
    bool endReported_ = false;
    size_t soundsHeard_ = 0; // plays of the audio record already reported
    bool musicEnding_ = false;
    DanceBot dance_;
    LevelEndBot levelEnd_;
    ShellBot shell_;
};

} // namespace zuno
