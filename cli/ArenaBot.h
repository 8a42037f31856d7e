#pragma once

#include <string>
#include <vector>

#include "cli/Bot.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}
namespace game {
class BoostBase;
class GameManager;
namespace BombArena {
class Bomb;
class Player;
class Rival;
} // namespace BombArena
} // namespace game

namespace zuno {

// The bot of the bomb arena. It steers the player through the on-screen stick as a thumb would:
// it runs at the nearest bomb on the player's court, coming at it from behind so that the knock
// sends it over the centre line, and otherwise heads for the middle of the court. It reports each
// explosion (the court, the damage), each boost taken, and the end of the match.
class ArenaBot : public Bot {
public:
    explicit ArenaBot(int seed) : random_(seed) {}
    void AfterFrame() override;

private:
    struct SeenBomb {
        engine::Ref<game::BombArena::Bomb> bomb;
        bool rivalsCourt = false;
    };
    struct SeenBoost {
        engine::Ref<game::BoostBase> boost;
        std::string kind;
        engine::Vector3 position;
        bool used = false;
    };

    void Steer();
    void WatchBombs();
    void WatchBoosts();
    void WatchMatch();

    engine::Random::Stream random_;
    engine::Ref<game::BombArena::Player> player_;
    engine::Ref<game::BombArena::Rival> rival_;
    engine::Ref<game::GameManager> gameManager_;
    std::vector<SeenBomb> bombs_;
    std::vector<SeenBoost> boosts_;
    int playerHealth_ = 0, rivalHealth_ = 0;
    // Where the bot aims beside a bomb, so that two runs with other seeds play differently.
    float aimOffset_ = 0;
    engine::Ref<game::BombArena::Bomb> target_;
    bool endReported_ = false;
};

} // namespace zuno
