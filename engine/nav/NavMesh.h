#pragma once

#include <optional>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

// Queries on the navigation meshes of the current world.
class NavMesh {
public:
    // The nearest mesh point within maxDistance of sourcePosition, on any surface.
    static std::optional<Vector3> SamplePosition(Vector3 sourcePosition, float maxDistance);
    // Plans on the surface under sourcePosition (which must be on or next to it). True for a
    // complete or partial path; an invalid path for non-finite points or a start off every mesh.
    static bool CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, NavMeshPath& path);
};

} // namespace engine
