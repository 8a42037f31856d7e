/*
 * Registers the burst settings under the keys that content uses, as in {"time": 0, "count": 20}.
 */
#include "engine/render/ParticleBurst.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void ParticleBurst::Reflect(TypeBuilder<ParticleBurst>& t) {
    t.Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count)
        .Field("cycles", &ParticleBurst::cycles)
        .Field("interval", &ParticleBurst::interval);
}

} // namespace engine
