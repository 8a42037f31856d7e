#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeIdentity.h"

namespace game {

class GameManager;

// Glides the level's fog offset from current to target over 2.5 s of game time when called.
class FogFollowScript : public engine::Component {
public:
    float current = 0;
    float target = 0;
    engine::Ref<GameManager> _gameManager;
    float x = 0;

    void Start() override;
    void Call();

    static void Reflect(engine::TypeBuilder<FogFollowScript>& t);

private:
    engine::Routine Glide();
};

} // namespace game
