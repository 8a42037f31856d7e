#pragma once

#include "cli/Bot.h"
#include "engine/core/Random.h"
#include "game/ui/UIManager.h"

namespace zuno {

// The bot of the level-end panels and the pause menu. It reports how each level ends. On the
// level-completed panel it takes the offer or not and goes on; on the game-over panel it claims,
// claims double or declines and plays the level again; each choice is drawn from its own stream
// seeded by the run, and reported in one line. Before its first answer it opens the pause menu and closes it again.
// It plays one level end a run: the level after it is left to run its course, so that a run
// moves the player on by one level at most; unless told to play every level end (a run of a
// number of levels), when it answers each one.
class LevelEndBot : public Bot {
public:
    explicit LevelEndBot(bool everyLevel = false) : everyLevel_(everyLevel) {}
    void AfterFrame() override;
    // The run's level end has been played: the bots only watch from here.
    bool Watching() const { return played_ && !everyLevel_; }

    // How the level being played has ended, as the HUD shows it; playing while it is on.
    static game::UIManager::LevelEndShown LevelEnd();
    static bool Ended() { return LevelEnd().outcome != game::UIManager::LevelEndShown::Outcome::Playing; }

private:
    void ReportTheEnd();
    void PauseOnce();
    void PlayTheLevelEnd();
    // Seconds of real time a panel's buttons have been pressable before the bot presses.
    bool ThoughtAbout(bool pressable);

    engine::Random::Stream choices_;
    bool seeded_ = false;
    float pausedFor_ = 0; // real time the pause menu has been open
    enum class Pause { NotYet, Open, Done } pause_ = Pause::NotYet;
    float shownFor_ = 0;
    bool panelReported_ = false;
    bool endReported_ = false; // how this level ended has been told
    bool everyLevel_;
    bool played_ = false; // the run's level end has been played
};

} // namespace zuno
