#pragma once

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws the mesh of the object's MeshFilter with its materials.
class MeshRenderer : public Renderer {
public:
    static void Reflect(TypeBuilder<MeshRenderer>& t) { t.Base<Renderer>(); }
};

} // namespace engine
