#include "game/arena/Player.h"

#include "engine/reflect/TypeBuilder.h"

#include "game/level/GameManager.h"
#include "game/ui/UIManager.h"

namespace game::BombArena {

void Player::Reflect(engine::TypeBuilder<Player>& t) {
    t.Base<Contestant>();
}

void Player::Setup() {
    Contestant::Setup();
    hud_ = Hud();
    if (UIManager* hud = hud_.get()) {
        hud->ShowDuelInfo(false);
        hud->ShowMovementHint(GamePlayJoysticMode::Drag); // the arena is played on the stick
    }
}

void Player::OnDestroy() {
    // The HUD outlives the arena: the next level finds it as the configuration has it.
    if (UIManager* hud = hud_.get()) {
        hud->ShowDuelInfo(true);
        hud->ShowConfiguredMovementHint();
    }
}

void Player::ShowHealth(UIManager& hud, float share) {
    hud.ChangeCharacterHealthBar(share);
}

void Player::MatchEnd() {
    if (GameManager* gm = gameManager.get()) gm->SetGameState(GameType::GameState::FAILED);
    ReleaseBody();
}

} // namespace game::BombArena
