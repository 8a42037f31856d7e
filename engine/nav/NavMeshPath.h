#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

enum class NavMeshPathStatus {
    PathComplete = 0, // reaches the target
    PathPartial = 1,  // ends at the reachable point nearest the target
    PathInvalid = 2,  // no path: bad input, no mesh, or the start is off the mesh
};

// A planned path: its corners (start and end included) and how far it gets. Made by
// NavMesh::CalculatePath or NavMeshAgent::CalculatePath; an agent can follow it with SetPath.
class NavMeshPath {
public:
    const std::vector<Vector3>& corners() const { return corners_; }
    NavMeshPathStatus status() const { return status_; }
    // Back to an empty, invalid path; the buffers are kept for the next request.
    void ClearCorners();

private:
    friend class DetourMesh;
    friend class NavMeshAgent;

    std::vector<Vector3> corners_;
    std::vector<uint64_t> polygons_;
    Vector3 end_;
    uint64_t meshId_ = 0;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
};

} // namespace engine
