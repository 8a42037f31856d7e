#pragma once

#include <array>

#include "engine/render/Mesh.h"

namespace engine {

// The built-in shapes on the GPU, each made the first time it is drawn and kept until the cache
// goes (with its GL context). Every vertex array has the shape at attributes 0 (position) and 1
// (normal), and takes per-instance data at 2–5 (model matrix) and 6 (colour) from the instance
// buffer bound when the array was made.
class MeshCache {
public:
    struct GpuMesh {
        unsigned vao = 0, vertices = 0, indices = 0;
        int indexCount = 0;
        float boundingRadius = 0;
    };
    // Floats per instance: a column-major matrix and an RGBA colour.
    static constexpr int kInstanceFloats = 20;

    MeshCache();
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // Null for PrimitiveType::None.
    const GpuMesh* Get(PrimitiveType type);
    unsigned instanceBuffer() const { return instances_; }
    // How many shapes were built so far; each is built once.
    int built() const { return built_; }

private:
    std::array<GpuMesh, 7> meshes_{};
    unsigned instances_ = 0;
    int built_ = 0;
};

} // namespace engine
