/*
 * Resolves a filter's shape: a set mesh wins over the stored primitive.
 */
#include "engine/render/MeshFilter.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

std::shared_ptr<Mesh> MeshFilter::mesh() const {
    return mesh_ ? mesh_ : Mesh::Primitive(primitive_);
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    // The parameter is moved from by now; a null mesh keeps the earlier primitive as fallback.
    if (mesh_) primitive_ = mesh_->primitive;
}

void MeshFilter::SetPrimitive(PrimitiveType type) {
    primitive_ = type;
    mesh_.reset();
}

void MeshFilter::Reflect(TypeBuilder<MeshFilter>& t) {
    t.Field("mesh", &MeshFilter::mesh_).Field("primitive", &MeshFilter::primitive_);
}

} // namespace engine
