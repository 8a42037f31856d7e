#pragma once

#include "engine/core/TypeIdentity.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws the mesh of the object's MeshFilter with its materials.
class MeshRenderer : public Renderer {
public:
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<MeshRenderer>& t);

private:
    friend class RenderWorld;
    int32_t renderSlot_ = -1; // place in the render world's list of its kind
};

} // namespace engine
