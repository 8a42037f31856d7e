/*
 * Builds each shape's vertex array on first request and returns the stored one afterwards. The
 * constructor makes the shared instance buffer first, because each array records that buffer's
 * name while it is set up. A GL context must be current for construction, for a first Get and for
 * destruction.
 */
#include "engine/present/MeshCache.h"

#include <cstddef>

#include "engine/present/Gl.h"
#include "engine/present/PrimitiveGeometry.h"

namespace engine {

MeshCache::MeshCache() {
    glGenBuffers(1, &instances_);
}

MeshCache::~MeshCache() {
    for (GpuMesh& m : meshes_) {
        // A zero vao marks a shape that was never built.
        if (!m.vao) continue;
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
    }
    glDeleteBuffers(1, &instances_);
}

const MeshCache::GpuMesh* MeshCache::Get(PrimitiveType type) {
    auto i = static_cast<size_t>(type);
    if (type == PrimitiveType::None || i >= meshes_.size()) return nullptr;
    GpuMesh& m = meshes_[i];
    if (m.vao) return &m;
    PrimitiveGeometry g = PrimitiveGeometry::Build(type);
    using Vertex = PrimitiveGeometry::Vertex;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vertices.size() * sizeof(Vertex)),
                 g.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glGenBuffers(1, &m.indices);
    // The index buffer binding is stored in the bound vertex array, so drawing needs only the
    // array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.indices.size() * sizeof(uint32_t)),
                 g.indices.data(), GL_STATIC_DRAW);
    // Attribute pointers capture the buffer bound now, so the instance buffer can be refilled
    // later without rebuilding the arrays.
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    const GLsizei stride = kInstanceFloats * sizeof(float);
    // Five vec4s make one 80-byte instance, at offsets 0, 16, 32, 48 and 64. The divisor of 1
    // advances them per instance instead of per vertex.
    for (GLuint k = 0; k < 5; ++k) {
        glEnableVertexAttribArray(2 + k);
        glVertexAttribPointer(2 + k, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(k * 4 * sizeof(float)));
        glVertexAttribDivisor(2 + k, 1);
    }
    // Unbound so that later index buffer bindings do not alter this array.
    glBindVertexArray(0);
    m.indexCount = static_cast<int>(g.indices.size());
    m.boundingRadius = g.boundingRadius;
    ++built_;
    return &m;
}

} // namespace engine
