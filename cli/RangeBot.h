#pragma once

#include <string>
#include <vector>

#include "cli/Bot.h"
#include "engine/core/Ref.h"

namespace game {
class TwePlayerCombat;
class TweEnemyStatConrol;
} // namespace game

namespace zuno {

// The bot of the shooting range. It points the mouse at the nearest standing target, as a player
// aims, and holds the fire button; it reports each target destroyed and ends the run once the
// range is clear, or says how many still stand when the run stops first.
class RangeBot : public Bot {
public:
    void AfterFrame() override;
    void Finish() override;

private:
    struct Seen {
        engine::Ref<game::TweEnemyStatConrol> target;
        std::string name;
        bool destroyed = false;
    };

    void WatchTargets();
    void Aim();

    engine::Ref<game::TwePlayerCombat> shooter_;
    std::vector<Seen> targets_;
    int destroyed_ = 0;
    float looked_ = 0;
    bool firing_ = false;
    bool cleared_ = false;
};

} // namespace zuno
