/*
 * Follows the run from splash to menu to level by looking up game objects after each frame, and
 * acts on them through the same button click a player would cause. WatchLevel takes up a level
 * once its data exists, notes the starting balances, waits for an outcome, and hands over to
 * ReportLevel when the level object is gone. Finish reports a level that is still up when the run
 * stops, then prints the totals.
 */
#include "cli/ShellBot.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Application.h"
#include "engine/ui/Button.h"
#include "game/app/MenuManager.h"
#include "game/app/SplashManager.h"
#include "game/data/ZunoPrefab.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManagerSimple.h"
#include "game/ui/UIManager.h"

namespace zuno {

using namespace engine;

namespace {
// A player reads the menu before pressing play.
constexpr float kMenuReadingTime = 1.0f;
// A level end that leads nowhere (no panel to press) stops the run after this long.
constexpr float kLevelEndPatience = 10.0f;

// Gives "+5" for 5, "+0" for 0 and "-3" for -3, where to_string brings its own minus.
std::string Signed(int n) {
    return (n >= 0 ? "+" : "") + std::to_string(n);
}
} // namespace

void ShellBot::AfterFrame() {
    WatchSplash();
    PressPlayInMenu();
    WatchLevel();
}

void ShellBot::WatchSplash() {
    // The assignment inside the condition keeps the splash once found, so the search and the log
    // line stop while splash_ holds it.
    if (splash_ || !(splash_ = FindObjectOfType<game::SplashManager>())) return;
    Log::Info("autoplay: the splash is shown");
}

void ShellBot::PressPlayInMenu() {
    game::MenuManager* menu = FindObjectOfType<game::MenuManager>();
    // A different menu, or none, starts the wait and the single press afresh.
    if (menu != menu_.get()) {
        menu_ = menu;
        menuShownFor_ = 0;
        menuPressed_ = false;
        if (menu) Log::Info("autoplay: the menu is shown");
    }
    if (!menu || menuPressed_) return;
    GameObject* play = GameObject::Find("PlayButton");
    Button* button = play ? play->GetComponent<Button>() : nullptr;
    if (!button || !button->CanBePressed()) return;
    // Time counts only on frames when the button can be pressed.
    menuShownFor_ += Time::deltaTime();
    if (menuShownFor_ < kMenuReadingTime) return;
    menuPressed_ = true;
    Log::Info("autoplay: pressed PlayButton in the menu");
    button->Click();
}

void ShellBot::WatchLevel() {
    game::GameManager* gm = level_.get();
    // Reporting the old level before the search below lets the same frame take up the next one.
    if (playing_ && !gm) ReportLevel();
    if (!playing_) {
        gm = FindObjectOfType<game::GameManager>();
        const game::ZunoPrefab* root = gm ? gm->_zunoPrefab.get() : nullptr;
        if (!root || !root->gameData) return;
        level_ = gm;
        playing_ = true;
        ended_ = false;
        sinceEnd_ = 0;
        levelNumber_ = root->currentLevelInd;
        coinsAtStart_ = root->gameData->coinCount;
        gemsAtStart_ = root->gameData->gemCount;
    }
    if (!ended_) {
        using Outcome = game::UIManager::LevelEndShown::Outcome;
        const game::UIManager* hud = gm->_gameUIManager.get();
        const Outcome end =
            hud && game::GameManager::levelFinished ? hud->LevelEnd().outcome : Outcome::Playing;
        // A level that could not be created never started, so it cannot have ended either.
        if (end == Outcome::Playing || !gm->_levelManager.get()) return;
        ended_ = true;
        won_ = end == Outcome::Completed;
        // Copied now because the GameManager is already gone when ReportLevel usually runs.
        keys_ = gm->_totalKeyCount;
        return;
    }
    // Unscaled time keeps counting even if the game sets its time scale to zero.
    sinceEnd_ += Time::unscaledDeltaTime();
    // levelsEnded_ grows only in ReportLevel, so the level on screen is not in it yet: with
    // levels_ 3 and levelsEnded_ 2, this is the last.
    const bool last = levels_ > 0 && levelsEnded_ + 1 >= levels_;
    if (sinceEnd_ >= kLevelEndPatience && !stopping_) {
        if (!last) Log::Info("autoplay: nothing leads on from the level's end; stopping");
        stopping_ = true;
        Application::Quit();
    }
}

void ShellBot::ReportLevel() {
    playing_ = false;
    // A level left before its end adds nothing to the totals.
    if (!ended_) return;
    const game::ZunoPrefab* root = FindObjectOfType<game::ZunoPrefab>();
    const game::GameDatas* data = root ? root->gameData.get() : nullptr;
    // The change in balance: 120 coins at the start and 150 now give 30. Without game data it
    // counts as 0.
    const int coins = data ? data->coinCount - coinsAtStart_ : 0;
    const int gems = data ? data->gemCount - gemsAtStart_ : 0;
    ++levelsEnded_;
    levelsWon_ += won_ ? 1 : 0;
    totalCoins_ += coins;
    totalGems_ += gems;
    totalKeys_ += keys_;
    Log::Info("autoplay: level " + std::to_string(levelNumber_) + (won_ ? " won" : " lost") + ", coins " +
              Signed(coins) + ", gems " + Signed(gems) + ", keys " + std::to_string(keys_));
    if (levels_ > 0 && levelsEnded_ >= levels_ && !stopping_) {
        stopping_ = true;
        Application::Quit();
    }
}

void ShellBot::Finish() {
    if (playing_) ReportLevel();
    // A run that never played a level (the shooting range) has no totals to give.
    if (levelsEnded_ == 0 && levels_ == 0) return;
    Log::Info("autoplay: " + std::to_string(levelsEnded_) + " levels ended, " + std::to_string(levelsWon_) +
              " won; coins " + Signed(totalCoins_) + ", gems " + Signed(totalGems_) + ", keys " +
              std::to_string(totalKeys_));
}

} // namespace zuno
