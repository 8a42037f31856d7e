#pragma once

#include <memory>
#include <string>

#include "engine/content/Asset.h"
#include "engine/core/TypeIdentity.h"

namespace engine {

enum class PrimitiveType { None, Sphere, Capsule, Cylinder, Cube, Plane, Quad };

// A mesh: one of the built-in shapes, or a model file below content/ for a viewer to load.
//   content/Assets/Meshes/Tower.json: {"type": "Mesh", "fields": {"file": "Models/tower.obj"}}
class Mesh : public Asset {
public:
    std::string name; // the file's own name when left empty
    PrimitiveType primitive = PrimitiveType::None;
    std::string file;

    // The one shared mesh of a built-in shape; null for None.
    static std::shared_ptr<Mesh> Primitive(PrimitiveType type);

    void AfterLoad(ReadContext& ctx) override;
    static void Reflect(TypeBuilder<Mesh>& t);
};

} // namespace engine
