#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// Where the player stands in a stage, and how it travels there.
class PlayerSetup : public engine::Component {
public:
    bool dontUsePlayerPosition = false;
    engine::Ref<engine::Transform> playerPosition;
    float characterSpeed = 10;

    // The mark is this object itself, whatever was authored.
    void Awake() override { playerPosition = &transform(); }

    static void Reflect(engine::TypeBuilder<PlayerSetup>& t);
};

} // namespace game
