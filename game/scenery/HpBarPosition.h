#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// A health bar over its owner that always faces the screen: it takes the main camera's angles
// every frame and sits distY above and distZ beyond its owner.
class HpBarPosition : public engine::Component {
public:
    float distY = 0;
    float distZ = 0;
    engine::Ref<engine::Transform> owner;

    void Update() override;

    static void Reflect(engine::TypeBuilder<HpBarPosition>& t);
};

} // namespace game
