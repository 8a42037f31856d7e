#pragma once

#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/ParticleBurst.h"

namespace engine {

// How many particles a system emits: a steady rate plus bursts at set times of each pass.
struct ParticleEmissionModule {
    bool enabled = true;
    float rateOverTime = 10; // particles per second
    std::vector<ParticleBurst> bursts;

    static void Reflect(TypeBuilder<ParticleEmissionModule>& t) {
        t.Field("enabled", &ParticleEmissionModule::enabled)
            .Field("rateOverTime", &ParticleEmissionModule::rateOverTime)
            .Field("bursts", &ParticleEmissionModule::bursts);
    }
};

} // namespace engine
