#pragma once

#include <memory>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/present/MeshCache.h"
#include "engine/present/Pipeline.h"

namespace engine {

class Camera;
class ShaderProgram;
class World;

// Draws a world's 3D scene through its view camera (RenderWorld::viewCamera): every active mesh
// renderer in its material's colour, lit by the enabled directional and point lights (Lambert plus
// ambient), then particles as camera-facing squares and trails as ribbons. It reads the world and
// never changes it.
// Needs a current OpenGL 3.3 context, whose state it sets through the context's pipeline.
class SceneRenderer {
public:
    explicit SceneRenderer(Pipeline& pipeline);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    struct Stats {
        int renderers = 0; // drawn
        int culled = 0;    // outside the view
        int drawCalls = 0;
    };
    // Into the bound framebuffer of width × height pixels.
    void Draw(World& world, int width, int height);
    const Stats& stats() const { return stats_; }
    // For a benchmark's hand-written loop to issue the same calls.
    MeshCache& meshes() { return meshes_; }
    const ShaderProgram& litProgram() const { return *lit_; }
    // The lit program's uniforms, as litProgram().Uniform takes them; the unlit one has the first.
    enum LitUniform {
        kUniformViewProj,
        kUniformAmbient,
        kUniformDirectionalCount,
        kUniformDirectionalDir,
        kUniformDirectionalColor,
        kUniformPointCount,
        kUniformPointPosition,
        kUniformPointColor
    };
    // How the opaque shapes are drawn.
    Pipeline::State opaqueState() const;

    static constexpr int kMaxDirectionalLights = 4;
    static constexpr int kMaxPointLights = 8;
    // The light every surface gets without a lamp.
    static constexpr float kAmbient = 0.25f;

    // World to clip space for the camera over a window of that aspect.
    static Matrix4x4 ViewProjection(const Camera& camera, float aspect);

private:
    struct Item {
        uint64_t key;
        int first; // into instances_, in floats
    };
    void DrawMeshes(World& world, const Matrix4x4& viewProj);
    void SetLights(World& world);
    void DrawEffects(World& world, const Camera& camera, const Matrix4x4& viewProj);

    Pipeline& pipeline_;
    MeshCache meshes_;
    std::unique_ptr<ShaderProgram> lit_, unlit_;
    unsigned effectVao_ = 0, effectBuffer_ = 0;
    std::vector<Item> items_;
    std::vector<float> instances_, sorted_, effects_;
    Stats stats_;
};

} // namespace engine
