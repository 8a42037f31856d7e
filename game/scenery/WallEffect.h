#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// A wall that wiggles when a bomb runs into its trigger volume.
class WallEffect : public engine::Component {
public:
    engine::Ref<engine::Animator> _animator;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<WallEffect>& t);
};

} // namespace game
