#pragma once

#include <vector>

#include "engine/core/TypeIdentity.h"
#include "engine/render/ParticleBurst.h"

namespace engine {

// How many particles a system emits: a steady rate plus bursts at set times of each pass.
struct ParticleEmissionModule {
    bool enabled = true;
    float rateOverTime = 10; // particles per second
    std::vector<ParticleBurst> bursts;

    static void Reflect(TypeBuilder<ParticleEmissionModule>& t);
};

} // namespace engine
