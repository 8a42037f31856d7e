#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeIdentity.h"
#include "engine/render/ParticleSystem.h"

namespace game {

// Removes an effect object once its particle effect has no live particles left.
class TweParticleDestory : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> ps;

    void Start() override;
    void FixedUpdate() override;

    static void Reflect(engine::TypeBuilder<TweParticleDestory>& t);
};

} // namespace game
