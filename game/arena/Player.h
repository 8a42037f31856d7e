#pragma once

#include "game/arena/Contestant.h"

namespace game::BombArena {

// The contestant the drag controller steers; losing it fails the level.
// Its level hides what the HUD shows for the duel (the opponent's portrait, the level progress strip)
// and shows it again when it goes.
class Player : public Contestant {
public:
    void Setup() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<Player>& t);

protected:
    void MatchEnd() override;
    void ShowHealth(UIManager& hud, float share) override;

private:
    engine::Ref<UIManager> hud_;
};

} // namespace game::BombArena
