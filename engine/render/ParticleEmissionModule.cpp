/*
 * Registers the emission settings under their content keys; the fields inside a burst are
 * registered by ParticleBurst.
 */
#include "engine/render/ParticleEmissionModule.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void ParticleEmissionModule::Reflect(TypeBuilder<ParticleEmissionModule>& t) {
    t.Field("enabled", &ParticleEmissionModule::enabled)
        .Field("rateOverTime", &ParticleEmissionModule::rateOverTime)
        .Field("bursts", &ParticleEmissionModule::bursts);
}

} // namespace engine
