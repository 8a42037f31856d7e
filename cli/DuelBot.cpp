#include "cli/Autoplay.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/audio/GiveMeTheMusic.h"
#include "game/camera/CameraFollow.h"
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

template <class T> T* Autoplay::Find(Ref<T>& cached) {
    if (!cached) cached = FindObjectOfType<T>();
    return cached.get();
}

void Autoplay::AfterFrame() {
    WatchCharacter();
    WatchCamera();
    WatchLevelEnd();
    // On a dance level the dance bot plays instead of pressing the duel's options; once the level
    // end has been played, the bot only watches.
    if (!levelEnd_.AfterFrame() && !dance_.AfterFrame()) PressAnOption();
    ListenToSounds();
    shell_.AfterFrame();
}

void Autoplay::PressAnOption() {
    auto* gm = Find(gameManager_);
    auto* hud = Find(hud_);
    // Without a character (the bomb arena) there is no duel to choose a move for.
    if (!gm || !hud || !Find(player_) || game::GameManager::levelFinished) return;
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

void Autoplay::Finish() {
    if (!endReported_) dance_.ReportRunEnd();
    shell_.Finish();
}

void Autoplay::WatchCharacter() {
    auto* player = Find(player_);
    Animator* animator = player ? player->GetComponent<Animator>() : nullptr;
    if (!animator || !animator->controller) return;
    const std::string& state = animator->GetCurrentStateName();
    if (state == lastState_) return;
    lastState_ = state;
    Log::Info("autoplay: the player plays " + state);
}

void Autoplay::WatchCamera() {
    auto* camera = Find(camera_);
    if (!camera || !camera->_currentCamSetup || camera->_currentCamSetup == lastCamSetup_) return;
    lastCamSetup_ = camera->_currentCamSetup;
    Log::Info("autoplay: camera set-up of " + AuthorName(lastCamSetup_.get()));
}

void Autoplay::WatchLevelEnd() {
    if (!game::GameManager::levelFinished) {
        endReported_ = false;
        return;
    }
    if (endReported_) return;
    auto* hud = Find(hud_);
    if (!hud) return;
    if (const std::string* end = ShellBot::LevelEnd(*hud)) {
        endReported_ = true;
        dance_.ReportLevelEnd();
        Log::Info(*end == "LevelCompleted" ? "autoplay: the level is completed"
                                           : "autoplay: the level failed");
    }
}

void Autoplay::ListenToSounds() {
    World& world = World::Current();
    if (const AudioWorld* audio = AudioWorld::Find(world)) {
        const auto& plays = audio->plays();
        // A long run's record drops its older half when full.
        if (plays.size() < soundsHeard_) soundsHeard_ -= std::min(soundsHeard_, AudioWorld::kMaxRecorded / 2);
        for (; soundsHeard_ < plays.size(); ++soundsHeard_)
            Log::Info("autoplay: " + plays[soundsHeard_].source + " plays " + plays[soundsHeard_].clip);
    }
    auto* music = Find(music_);
    const AudioSource* source = music ? music->audioSource.get() : nullptr;
    const bool ending = music && music->musicEnd && source && source->isPlaying();
    if (ending && !musicEnding_) Log::Info("autoplay: the music fades out");
    musicEnding_ = ending;
}

} // namespace zuno
