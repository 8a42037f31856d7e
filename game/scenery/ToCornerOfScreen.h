#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "game/data/Enums.h"

namespace game {

// Pins a pickup icon near a corner of the screen, once before the first frame: a key to the top
// left, a gem to the top right; coins and dollars stay where they are.
class ToCornerOfScreen : public engine::Component {
public:
    CollectibleType collectibleType = CollectibleType::Dollar;

    void Start() override;

    static void Reflect(engine::TypeBuilder<ToCornerOfScreen>& t);
};

} // namespace game
