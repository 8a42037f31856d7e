/*
 * Registers the renderer by passing on the settings of its Renderer base.
 */
#include "engine/render/ParticleSystemRenderer.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void ParticleSystemRenderer::Reflect(TypeBuilder<ParticleSystemRenderer>& t) {
    t.Base<Renderer>();
}

} // namespace engine
