#pragma once

#include "engine/core/TypeIdentity.h"
#include "engine/math/Color.h"
#include "engine/render/MinMaxCurve.h"

namespace engine {

// What a particle system does when it finishes (its pass is over and its last particle died).
enum class ParticleSystemStopAction { None, Disable, Destroy };

// A particle system's timing and the starting values of its particles.
struct ParticleMainModule {
    float duration = 5; // seconds of one pass; at least 0.05
    bool loop = true;
    MinMaxCurve startDelay = 0;
    MinMaxCurve startLifetime = 5;
    MinMaxCurve startSpeed = 5;
    MinMaxCurve startSize = 1;
    Color startColor = Color::white();
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    bool playOnAwake = true;
    int maxParticles = 1000;
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;

    static void Reflect(TypeBuilder<ParticleMainModule>& t);
};

} // namespace engine
