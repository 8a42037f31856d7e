#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeIdentity.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"

namespace game {

// Drives "_DISSOLVETIME" on a particle material from 0 to 1 over one particle's life, back to 0
// once the effect has stopped.
class TweDissolveControl : public engine::Component {
public:
    engine::Ref<engine::ParticleSystemRenderer> psr;
    engine::Ref<engine::ParticleSystem> ps;
    float maxTime = 0;
    float timer = 0;
    float currentTime = 0;

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<TweDissolveControl>& t);

private:
    bool reported_ = false;
};

} // namespace game
