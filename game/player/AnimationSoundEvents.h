/*
 * Declares the component that holds the references its two event handlers fill on demand.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {

class GameManager;
class MakeNoiseZuno;
class ZunoPlayerController;

// Receives the character animation's foot-step and drop events.
class AnimationSoundEvents : public engine::Component {
public:
    // Doubles as the mark that the look-up has been done: while it is empty, the next event
    // searches again.
    engine::Ref<GameManager> _gameManager;
    engine::Ref<MakeNoiseZuno> _makeNoise;
    engine::Ref<ZunoPlayerController> _zunoPlayerController;

    void FootStep();
    void Drop();

    static void Reflect(engine::TypeBuilder<AnimationSoundEvents>& t);

private:
    void LookUp();
};

} // namespace game
