#pragma once

#include <memory>
#include <string>

#include "cli/Bot.h"
#include "engine/core/Ref.h"

namespace game {
class CameraFollow;
struct CamSetup;
class GameManager;
class UIManager;
class ZunoPlayerController;
} // namespace game

namespace zuno {

class LevelEndBot;

// The duel's bot: when the option buttons are shown it takes a moment, then presses the first one
// that can be pressed, and it reports what it pressed, what the player's character plays and the
// camera set-up the screen shows. It never reaches into the game: it presses buttons as a player
// would and reads what the screen and the character show. A dance has no options to press, and
// once the level end has told it to watch it presses nothing more.
class DuelBot : public Bot {
public:
    explicit DuelBot(const LevelEndBot& levelEnd) : levelEnd_(levelEnd) {}
    void AfterFrame() override;

private:
    void WatchCharacter();
    void WatchCamera();
    void PressAnOption();

    const LevelEndBot& levelEnd_;
    engine::Ref<game::GameManager> gameManager_;
    engine::Ref<game::UIManager> hud_;
    engine::Ref<game::ZunoPlayerController> player_;
    engine::Ref<game::CameraFollow> camera_;
    std::shared_ptr<game::CamSetup> lastCamSetup_; // the set-up last reported
    float shownFor_ = 0;                           // seconds the buttons have been pressable this round
    bool pressed_ = false;                         // pressed this round; waits until the round reopens
    std::string lastState_;                        // the character's animator state last reported
};

} // namespace zuno
