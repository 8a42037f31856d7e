/*
 * Provides shared meshes for the built-in shapes and completes and checks those loaded as assets.
 */
#include "engine/render/Mesh.h"

#include "engine/reflect/TypeBuilder.h"

#include <array>

#include "engine/reflect/ReadContext.h"

namespace engine {

std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type) {
    static const char* const names[] = {"", "Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
    static std::array<std::shared_ptr<Mesh>, 7> meshes;
    auto i = static_cast<size_t>(type);
    if (type == PrimitiveType::None || i >= meshes.size()) return nullptr;
    // Each shape is created on first request and then kept, so all callers get the same object and
    // a change to it reaches them all.
    if (!meshes[i]) {
        meshes[i] = std::make_shared<Mesh>();
        meshes[i]->name = names[i];
        meshes[i]->primitive = type;
    }
    return meshes[i];
}

void Mesh::AfterLoad(ReadContext& ctx) {
    if (name.empty()) {
        const std::string& path = assetPath();
        auto slash = path.find_last_of('/');
        name = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    // Either source is enough; the error is raised only when both are absent.
    if (primitive == PrimitiveType::None && file.empty())
        ctx.Error("a mesh needs a \"primitive\" shape or a model \"file\"");
}

void Mesh::Reflect(TypeBuilder<Mesh>& t) {
    t.Field("name", &Mesh::name).Field("primitive", &Mesh::primitive).Field("file", &Mesh::file);
}

} // namespace engine
