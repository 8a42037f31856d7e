#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace engine {

// The triangles of a built-in shape, in the shape's own units: a cube of side 1, a sphere of
// diameter 1, a capsule and a cylinder 2 high and 1 across, a plane of 10 × 10 facing up and a
// quad of 1 × 1 facing -z (towards a camera behind it), all centred on the origin.
// Triangles wind counter-clockwise seen from outside.
struct PrimitiveGeometry {
    struct Vertex {
        Vector3 position;
        Vector3 normal;
    };
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    // The radius of a sphere around the origin that holds every vertex.
    float boundingRadius = 0;

    static PrimitiveGeometry Build(PrimitiveType type);
};

} // namespace engine
