/*
 * Answers the level-end panels in small steps, one per frame. AfterFrame logs the outcome, seeds
 * the choice stream the first time, then lets PlayTheLevelEnd act for as long as played_ is false.
 * GameManager::levelFinished gates the work: while it is false, the report flags and the reading
 * timer are reset for the next end. The first panel that can be answered has the pause menu opened
 * and closed over it, and only then does the reading time count. The answer sets played_, which
 * stops the bot for the run, or until the next level begins when it plays every level.
 */
#include "cli/LevelEndBot.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UI.h"
#include "game/level/GameManager.h"
#include "game/ui/UIManager.h"

namespace zuno {

using namespace engine;

namespace {
// A player reads a panel before pressing on it; the pause menu stays open a moment.
constexpr float kReadingTime = 1.0f;
constexpr float kPausedFor = 0.5f;

constexpr const char* kHud = "ZunoPrefab/GameUI/";
std::string Path(const char* element) {
    return std::string(kHud) + element;
}

// A button that is not found counts as one that cannot be pressed, so callers may ask for buttons
// a panel does not have.
bool Pressable(const char* element) {
    const Button* b = UI::FindButton(Path(element));
    return b && b->CanBePressed();
}

void Press(const char* element) {
    UI::Click(Path(element));
}
} // namespace

game::UIManager::LevelEndShown LevelEndBot::LevelEnd() {
    // While the level is on, or with no HUD in the scene, callers get a default LevelEndShown and
    // need no null check.
    const game::UIManager* hud =
        game::GameManager::levelFinished ? FindObjectOfType<game::UIManager>() : nullptr;
    return hud ? hud->LevelEnd() : game::UIManager::LevelEndShown{};
}

void LevelEndBot::ReportTheEnd() {
    if (!game::GameManager::levelFinished) {
        endReported_ = false;
        return;
    }
    const game::UIManager::LevelEndShown::Outcome outcome = LevelEnd().outcome;
    // The outcome may still read Playing after levelFinished is set; the flag stays down then, so
    // the next frame asks again.
    if (endReported_ || outcome == game::UIManager::LevelEndShown::Outcome::Playing) return;
    endReported_ = true;
    Log::Info(outcome == game::UIManager::LevelEndShown::Outcome::Completed
                  ? "autoplay: the level is completed"
                  : "autoplay: the level failed");
}

void LevelEndBot::AfterFrame() {
    ReportTheEnd();
    if (!seeded_) {
        // The run's seed reaches the bot through the game's stream, which it then leaves alone.
        choices_.InitState(static_cast<int>(Random::state().words[0]));
        seeded_ = true;
    }
    // Waits for levelFinished to drop: clearing played_ sooner would answer the same panel twice.
    if (played_ && everyLevel_ && !game::GameManager::levelFinished) played_ = false;
    if (played_) return;
    PlayTheLevelEnd();
    if (Watching()) Log::Info("autoplay: the level end is played; the bot watches from here");
}

// Spread over several frames: the first call opens the menu, later ones add up time until it may
// close. With frames of 0.2 s the third call after the opening closes it, at 0.6 s. pause_ never
// goes back, so this happens once a run even when every level is played.
void LevelEndBot::PauseOnce() {
    if (pause_ == Pause::NotYet) {
        Press("PauseButton");
        Log::Info("autoplay: opened the pause menu");
        pause_ = Pause::Open;
        return;
    }
    pausedFor_ += Time::unscaledDeltaTime();
    if (pausedFor_ < kPausedFor) return;
    Press("PausePanel/Card/ResumeButton");
    Log::Info("autoplay: closed the pause menu");
    pause_ = Pause::Done;
}

// The time must be unbroken: one frame without a pressable button starts the count again from 0.
bool LevelEndBot::ThoughtAbout(bool pressable) {
    if (!pressable) {
        shownFor_ = 0;
        return false;
    }
    shownFor_ += Time::unscaledDeltaTime();
    return shownFor_ >= kReadingTime;
}

void LevelEndBot::PlayTheLevelEnd() {
    if (!game::GameManager::levelFinished) {
        shownFor_ = 0;
        panelReported_ = false;
        return;
    }
    using Panel = game::UIManager::LevelEndShown::Panel;
    const Panel panel = LevelEnd().panel;
    const bool completed =
        panel == Panel::LevelCompleted && Pressable("LevelCompletedPanel/Card/Continue/NextButton");
    const bool failed = panel == Panel::GameOver && Pressable("GameOverPanel/Card/Continue/RetryButton");
    if ((completed || failed) && !panelReported_) {
        panelReported_ = true;
        const game::UIManager* hud = FindObjectOfType<game::UIManager>();
        const Label* title = hud ? hud->titleText.get() : nullptr;
        Log::Info(completed
                      ? std::string("autoplay: the level-completed panel is shown")
                      : "autoplay: the game-over panel is shown: " + (title ? title->text : std::string()));
    }
    // The pause menu is tried over the panel, where a pause moves nothing of the level's play.
    if ((completed || failed) && pause_ != Pause::Done) return PauseOnce();
    if (!ThoughtAbout(completed || failed)) return;
    // Set before the presses, so a panel that stays up for more frames gets no second answer.
    played_ = true;
    if (completed) {
        // The draw comes after the test, so a panel without a pressable offer takes nothing from
        // the stream.
        const bool offer = Pressable("LevelCompletedPanel/Card/OfferButton") && choices_.Range(0, 2) == 0;
        if (offer) Press("LevelCompletedPanel/Card/OfferButton");
        Log::Info(offer ? "autoplay: takes the level-end offer and goes on to the next level"
                        : "autoplay: goes on to the next level");
        Press("LevelCompletedPanel/Card/Continue/NextButton");
        return;
    }
    static const char* const kClaims[] = {"GameOverPanel/Card/ClaimButton",
                                          "GameOverPanel/Card/ClaimX2Button"};
    // 0 claims and 1 claims double; any other draw declines, and so does a claim whose button
    // cannot be pressed.
    const int choice = choices_.Range(0, 3);
    if (choice < 2 && Pressable(kClaims[choice])) {
        Press(kClaims[choice]);
        Log::Info(choice == 0 ? "autoplay: claims the reward and retries"
                              : "autoplay: claims double and retries");
        Press("GameOverPanel/Card/Continue/RetryButton");
        return;
    }
    Log::Info("autoplay: retries without a claim");
    // The fallback is sure to be pressable, since failed required the retry button to be.
    Press(Pressable("GameOverPanel/Card/NoThanksButton") ? "GameOverPanel/Card/NoThanksButton"
                                                         : "GameOverPanel/Card/Continue/RetryButton");
}

} // namespace zuno
