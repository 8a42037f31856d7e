#pragma once

#include "engine/core/TypeIdentity.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws the particles of the object's ParticleSystem with its materials.
class ParticleSystemRenderer : public Renderer {
public:
    static void Reflect(TypeBuilder<ParticleSystemRenderer>& t);
};

} // namespace engine
