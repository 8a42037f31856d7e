#pragma once

#include "cli/Bot.h"
#include "engine/core/Ref.h"

namespace game {
class GameManager;
class MenuManager;
class SplashManager;
} // namespace game

namespace zuno {

// The bot outside the levels' play: it waits out the splash, presses play in the menu as
// a player would, and keeps the score of the levels played. When a level is left (the next scene
// replaces it, or the run stops) it prints one line: the level number, won or lost, what the
// level added to the coin and gem balances, and the keys picked up; at the end a line with the
// totals. Given a number of levels, it stops the run once that many have ended.
class ShellBot : public Bot {
public:
    // levels: 0 plays on for as long as the run lasts.
    explicit ShellBot(int levels) : levels_(levels) {}

    void AfterFrame() override;
    void Finish() override;

private:
    void WatchSplash();
    void PressPlayInMenu();
    void WatchLevel();
    void ReportLevel();

    int levels_;
    engine::Ref<game::SplashManager> splash_;
    engine::Ref<game::MenuManager> menu_;
    float menuShownFor_ = 0;
    bool menuPressed_ = false;

    engine::Ref<game::GameManager> level_; // the level being played, until it is left
    bool playing_ = false;
    int levelNumber_ = 0;
    int coinsAtStart_ = 0, gemsAtStart_ = 0;
    bool ended_ = false;
    bool won_ = false;
    int keys_ = 0;
    float sinceEnd_ = 0; // seconds since the level ended

    int levelsEnded_ = 0, levelsWon_ = 0;
    int totalCoins_ = 0, totalGems_ = 0, totalKeys_ = 0;
    bool stopping_ = false;
};

} // namespace zuno
