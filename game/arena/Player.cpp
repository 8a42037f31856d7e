#include "game/arena/Player.h"

#include "engine/reflect/TypeBuilder.h"

#include "game/level/GameManager.h"

namespace game::BombArena {

void Player::Reflect(engine::TypeBuilder<Player>& t) {
    t.Base<Contestant>();
}

void Player::MatchEnd() {
    if (GameManager* gm = gameManager.get()) gm->SetGameState(GameType::GameState::FAILED);
    ReleaseBody();
}

} // namespace game::BombArena
