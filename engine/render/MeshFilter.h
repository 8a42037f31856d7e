#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "engine/render/Mesh.h"

namespace engine {

// The shape a mesh renderer draws: a mesh asset, or a built-in shape by name.
//   {"type": "MeshFilter", "fields": {"primitive": "Sphere"}}
//   {"type": "MeshFilter", "fields": {"mesh": {"asset": "Meshes/Tower"}}}
// Meshes are shared: nothing edits vertices, so there are no per-filter copies.
class MeshFilter : public Component {
public:
    // The mesh asset when one is set, else the built-in shape; null when neither is.
    std::shared_ptr<Mesh> mesh() const;
    void SetMesh(std::shared_ptr<Mesh> mesh);
    PrimitiveType primitive() const { return primitive_; }
    void SetPrimitive(PrimitiveType type);

    static void Reflect(TypeBuilder<MeshFilter>& t);

private:
    std::shared_ptr<Mesh> mesh_;
    PrimitiveType primitive_ = PrimitiveType::None;
};

} // namespace engine
