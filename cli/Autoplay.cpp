/*
 * Plays the duel's option buttons and logs what the character and the level do. Each frame it
 * reports first and chooses second, so the log goes on even when there is nothing to press. A
 * round runs from waiting, through one press, to the game's optionSelected flag, which readies the
 * bot for the next round.
 */
#include "cli/Autoplay.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/level/GameManager.h"
#include "game/player/ZunoPlayerController.h"
#include "game/ui/UIManager.h"

namespace zuno {

using namespace engine;

namespace {
// A player reads the options before pressing one.
constexpr float kThinkingTime = 1.0f;
} // namespace

template <class T> T* Autoplay::Find(Ref<T>& cached) {
    // While no such object exists, each call searches again and returns null, so callers check the
    // result.
    if (!cached) cached = FindObjectOfType<T>();
    return cached.get();
}

void Autoplay::AfterFrame() {
    WatchCharacter();
    WatchLevelEnd();
    auto* gm = Find(gameManager_);
    auto* hud = Find(hud_);
    // Without a character (the bomb arena) there is no duel to choose a move for.
    if (!gm || !hud || !Find(player_) || game::GameManager::levelFinished) return;
    if (gm->optionSelected) {
        pressed_ = false;
        shownFor_ = 0;
        return;
    }
    // Covers the frames between the press and the game raising optionSelected, so a round is not
    // pressed twice.
    if (pressed_) return;
    Button* choice = nullptr;
    for (Button* b : {hud->option1Button.get(), hud->option2Button.get(), hud->option3Button.get()})
        if (b && b->CanBePressed()) {
            choice = b;
            break;
        }
    // The wait must be unbroken: a frame with no pressable button starts it again. At 0.25 seconds
    // a frame, the press comes on the fourth.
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

void Autoplay::WatchCharacter() {
    auto* player = Find(player_);
    Animator* animator = player ? player->GetComponent<Animator>() : nullptr;
    if (!animator || !animator->controller) return;
    const std::string& state = animator->GetCurrentStateName();
    // Logs changes only, so a state that plays again straight after itself gives no second line.
    if (state == lastState_) return;
    lastState_ = state;
    Log::Info("autoplay: the player plays " + state);
}

void Autoplay::WatchLevelEnd() {
    if (!game::GameManager::levelFinished) {
        endReported_ = false;
        return;
    }
    if (endReported_) return;
    auto* hud = Find(hud_);
    if (!hud) return;
    // Read from the newest call back, so the latest outcome counts. The rfind at 0 tests for a
    // prefix, so text after "GameOver" still matches. If neither is there yet, the next frame
    // looks again.
    for (auto it = hud->calls.rbegin(); it != hud->calls.rend(); ++it) {
        if (*it == "LevelCompleted" || it->rfind("GameOver", 0) == 0) {
            endReported_ = true;
            Log::Info(*it == "LevelCompleted" ? "autoplay: the level is completed"
                                              : "autoplay: the level failed");
            return;
        }
    }
}

} // namespace zuno
