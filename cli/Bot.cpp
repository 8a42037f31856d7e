#include "cli/Bot.h"

#include "cli/ArenaBot.h"
#include "cli/DanceBot.h"
#include "cli/DuelBot.h"
#include "cli/LevelEndBot.h"
#include "cli/RangeBot.h"
#include "cli/ShellBot.h"
#include "cli/SoundBot.h"

namespace zuno {

std::vector<std::unique_ptr<Bot>> Bot::Team(int seed, int levels) {
    // A run of a number of levels answers every level end; otherwise the level after the first
    // one played runs its course, and the duel and the dance leave it alone too.
    auto levelEnd = std::make_unique<LevelEndBot>(levels > 0);
    const LevelEndBot& watch = *levelEnd;
    std::vector<std::unique_ptr<Bot>> team;
    team.push_back(std::make_unique<ArenaBot>(seed));
    team.push_back(std::make_unique<RangeBot>());
    team.push_back(std::make_unique<DuelBot>(watch));
    // The meter's last value is told before the level end it belongs to.
    team.push_back(std::make_unique<DanceBot>(watch));
    team.push_back(std::move(levelEnd));
    // After every hand, so that a press is heard in the frame it was made.
    team.push_back(std::make_unique<SoundBot>());
    team.push_back(std::make_unique<ShellBot>(levels));
    return team;
}

} // namespace zuno
