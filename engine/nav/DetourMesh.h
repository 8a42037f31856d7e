#pragma once

#include <cstdint>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/math/Vector3.h"

namespace engine {

class NavMeshPath;

// A point on a mesh and the polygon that holds it; ref 0 means "not on the mesh".
struct NavLocation {
    dtPolyRef ref = 0;
    Vector3 point;
    explicit operator bool() const { return ref != 0; }
};

// One built Detour mesh with its query object. Internal to the navigation module.
class DetourMesh {
public:
    static constexpr int kMaxPathPolygons = 256;

    // Takes over both; the mesh owns its tile data.
    DetourMesh(dtNavMesh* mesh, dtNavMeshQuery* query, Vector3 boundsMin, Vector3 boundsMax,
               Vector3 searchExtents, int polygonCount);
    ~DetourMesh();
    DetourMesh(const DetourMesh&) = delete;
    DetourMesh& operator=(const DetourMesh&) = delete;

    // Unique over the run: a path or an agent made on a mesh that was rebuilt is told apart.
    uint64_t id() const { return id_; }
    dtNavMesh& mesh() { return *mesh_; }
    dtNavMeshQuery& query() { return *query_; }
    const dtQueryFilter& filter() const { return filter_; }
    // Half extents of the box searched around a point to find the mesh under it.
    Vector3 searchExtents() const { return searchExtents_; }
    int polygonCount() const { return polygonCount_; }

    NavLocation Nearest(Vector3 position, Vector3 halfExtents) const;
    // The nearest point anywhere on the mesh, however far.
    NavLocation NearestAnywhere(Vector3 position) const;

    // Plans from a point on this mesh toward target. A target within halfExtents of the mesh is
    // mapped onto it; one farther away gives a partial path to the nearest reachable point.
    void PlanPath(const NavLocation& start, Vector3 target, Vector3 halfExtents, NavMeshPath& out);

private:
    uint64_t id_;
    dtNavMesh* mesh_;
    dtNavMeshQuery* query_;
    dtQueryFilter filter_;
    Vector3 boundsMin_, boundsMax_;
    Vector3 searchExtents_;
    int polygonCount_;
};

} // namespace engine
