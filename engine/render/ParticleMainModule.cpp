/*
 * Registers the timing and starting values of a particle system under their content keys. Limits
 * are applied where ParticleSystem uses the values, not here: a duration of 0 runs as 0.05, a
 * negative drawn startDelay as 0, and a negative maxParticles leaves no room.
 */
#include "engine/render/ParticleMainModule.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void ParticleMainModule::Reflect(TypeBuilder<ParticleMainModule>& t) {
    t.Field("duration", &ParticleMainModule::duration)
        .Field("loop", &ParticleMainModule::loop)
        .Field("startDelay", &ParticleMainModule::startDelay)
        .Field("startLifetime", &ParticleMainModule::startLifetime)
        .Field("startSpeed", &ParticleMainModule::startSpeed)
        .Field("startSize", &ParticleMainModule::startSize)
        .Field("startColor", &ParticleMainModule::startColor)
        .Field("simulationSpeed", &ParticleMainModule::simulationSpeed)
        .Field("useUnscaledTime", &ParticleMainModule::useUnscaledTime)
        .Field("playOnAwake", &ParticleMainModule::playOnAwake)
        .Field("maxParticles", &ParticleMainModule::maxParticles)
        .Field("stopAction", &ParticleMainModule::stopAction);
}

} // namespace engine
