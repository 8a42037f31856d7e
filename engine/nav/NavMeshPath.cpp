/*
 * Drops a path's corners, polygons and mesh id together, so none outlives the others.
 */
#include "engine/nav/NavMeshPath.h"

namespace engine {

void NavMeshPath::ClearCorners() {
    corners_.clear();
    polygons_.clear();
    end_ = {};
    meshId_ = 0;
    status_ = NavMeshPathStatus::PathInvalid;
}

} // namespace engine
