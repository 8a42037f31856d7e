#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Vector3.h"

namespace engine {

class DetourMesh;

// A box in the surface object's local space: centre, full size, Euler rotation in degrees.
struct NavMeshBox {
    Vector3 center;
    Vector3 size = Vector3::one();
    Vector3 rotation;
    static void Reflect(TypeBuilder<NavMeshBox>& t);
};

// A flat convex outline in the surface object's local space, walkable from above.
struct NavMeshPolygon {
    std::vector<Vector3> points;
    static void Reflect(TypeBuilder<NavMeshPolygon>& t);
};

// Marks where agents may walk. Its boxes are solid ground (their tops, where flat enough, are
// walkable; their sides are walls), its polygons are thin floors, and its obstacles cut holes.
// The mesh is built with Recast once the scene has loaded, or on first use when the surface is
// enabled later; each surface has its own mesh, and meshes do not connect to each other.
class NavMeshSurface : public Component {
public:
    std::vector<NavMeshBox> boxes;
    std::vector<NavMeshPolygon> polygons;
    std::vector<NavMeshBox> obstacles;
    float agentRadius = 0.5f;
    float agentHeight = 2;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45;
    float voxelSize = 0; // 0: a third of agentRadius

    NavMeshSurface();
    ~NavMeshSurface() override;

    void OnEnable() override;
    void OnDisable() override;

    // Builds now from the current fields and pose, replacing the previous mesh; agents on the old
    // mesh find their way onto the new one. False (with a logged error) when nothing is walkable.
    bool BuildNavMesh();
    void RemoveData();
    bool hasNavMesh() const { return mesh_ != nullptr; }
    int navMeshPolygonCount() const;

    // The built mesh, for the navigation module and its benchmarks.
    DetourMesh* detourMesh() const { return mesh_.get(); }

    static void Reflect(TypeBuilder<NavMeshSurface>& t);

private:
    friend class NavWorld;
    std::unique_ptr<DetourMesh> mesh_;
    bool buildPending_ = true;
    int32_t slot_ = -1;
};

} // namespace engine
