#pragma once

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/TypeIdentity.h"

namespace game {

class ZunoPlayerController;

// On states of the character's animator: finds the controller when such a state is entered.
class PlayerActiveState : public engine::StateMachineBehaviour {
public:
    engine::Ref<ZunoPlayerController> _playerController;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                      int layerIndex) override;

    static void Reflect(engine::TypeBuilder<PlayerActiveState>& t);
};

} // namespace game
