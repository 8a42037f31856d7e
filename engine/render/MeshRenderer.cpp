/*
 * Registers the renderer with its world's RenderWorld while it is enabled.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void MeshRenderer::OnEnable() {
    RenderWorld::For(gameObject().world()).Add(*this);
}

void MeshRenderer::OnDisable() {
    // Find can return null, and then there is nothing to leave.
    if (RenderWorld* r = RenderWorld::Find(gameObject().world())) r->Remove(*this);
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Base<Renderer>();
}

} // namespace engine
