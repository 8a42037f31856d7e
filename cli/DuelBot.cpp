#include "cli/DuelBot.h"

#include "cli/LevelEndBot.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/camera/CameraFollow.h"
#include "game/dance/SwipeController.h"
#include "game/level/CamControlTrigger.h"
#include "game/level/CameraSetup.h"
#include "game/level/CutSceneScript.h"
#include "game/level/GameManager.h"
#include "game/player/ZunoPlayerController.h"
#include "game/ui/UIManager.h"

namespace zuno {

using namespace engine;

namespace {
// A player reads the options before pressing one.
constexpr float kThinkingTime = 1.0f;

// Where a camera set-up was authored: a stage's camera mark, a "Cam" volume or a cut scene, as
// "Parent/Object".
template <class T> const GameObject* AuthorOf(const game::CamSetup* setup) {
    for (T* holder : FindObjectsOfType<T>(true))
        if (holder->camSetup.get() == setup) return &holder->gameObject();
    return nullptr;
}

std::string AuthorName(const game::CamSetup* setup) {
    const GameObject* author = AuthorOf<game::CameraSetup>(setup);
    if (!author) author = AuthorOf<game::CamControlTrigger>(setup);
    if (!author) author = AuthorOf<game::CutSceneScript>(setup);
    if (!author) return "elsewhere";
    const Transform* parent = author->transform().parent();
    return parent ? parent->gameObject().name + "/" + author->name : author->name;
}
} // namespace

void DuelBot::AfterFrame() {
    WatchCharacter();
    WatchCamera();
    // A dance level is played by the dance's bot; a watching run leaves the level to run its course.
    if (!levelEnd_.Watching() && !FindObjectOfType<game::ZunoInput::SwipeController>()) PressAnOption();
}

void DuelBot::PressAnOption() {
    auto* gm = FindOnce(gameManager_);
    auto* hud = FindOnce(hud_);
    // Without a character (the bomb arena) there is no duel to choose a move for.
    if (!gm || !hud || !FindOnce(player_) || game::GameManager::levelFinished) return;
    if (gm->optionSelected) {
        pressed_ = false;
        shownFor_ = 0;
        return;
    }
    if (pressed_) return;
    Button* choice = nullptr;
    for (Button* b : {hud->option1Button.get(), hud->option2Button.get(), hud->option3Button.get()})
        if (b && b->CanBePressed()) {
            choice = b;
            break;
        }
    if (!choice) {
        shownFor_ = 0;
        return;
    }
    shownFor_ += Time::deltaTime();
    if (shownFor_ < kThinkingTime) return;
    pressed_ = true;
    Log::Info("autoplay: pressed " + choice->gameObject().name);
    choice->Click();
}

void DuelBot::WatchCharacter() {
    auto* player = FindOnce(player_);
    Animator* animator = player ? player->GetComponent<Animator>() : nullptr;
    if (!animator || !animator->controller) return;
    const std::string& state = animator->GetCurrentStateName();
    if (state == lastState_) return;
    lastState_ = state;
    Log::Info("autoplay: the player plays " + state);
}

void DuelBot::WatchCamera() {
    auto* camera = FindOnce(camera_);
    if (!camera || !camera->_currentCamSetup || camera->_currentCamSetup == lastCamSetup_) return;
    lastCamSetup_ = camera->_currentCamSetup;
    Log::Info("autoplay: camera set-up of " + AuthorName(lastCamSetup_.get()));
}

} // namespace zuno
