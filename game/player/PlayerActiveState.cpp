/*
 * Caches the player controller for an animator state, taking it from the object that carries the
 * animator.
 */
#include "game/player/PlayerActiveState.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/anim/Animator.h"
#include "game/player/ZunoPlayerController.h"

namespace game {

void PlayerActiveState::Reflect(engine::TypeBuilder<PlayerActiveState>& t) {
    t.Base<engine::StateMachineBehaviour>().Field("_playerController", &PlayerActiveState::_playerController);
}

void PlayerActiveState::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    // A reference already held is kept; a failed look-up is tried again at the next entry.
    if (!_playerController) _playerController = animator.GetComponent<ZunoPlayerController>();
}

} // namespace game
