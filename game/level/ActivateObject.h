#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// Objects hidden from creation until the scene shows them, with an optional "anim" trigger.
class ActivateObject : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> objects;
    engine::Ref<engine::Animator> animator;

    void Awake() override;
    void ActivateObjects();

    static void Reflect(engine::TypeBuilder<ActivateObject>& t);
};

} // namespace game
