#include "engine/render/MeshRenderer.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Base<Renderer>();
}

} // namespace engine
