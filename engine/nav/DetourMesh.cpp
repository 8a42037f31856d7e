/*
 * Answers nearest-point and path queries on a Detour navigation mesh, turning engine vectors into
 * Detour's form and back. PlanPath snaps the target to the mesh, finds a corridor of polygons from
 * the start, then pulls a straight line of corners through it. Results are written to the output
 * only after every query has succeeded, so an early return leaves it as ClearCorners left it.
 */
#include "engine/nav/DetourMesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/nav/DetourConvert.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

namespace {
// Atomic, so meshes created on different threads still get distinct ids; PlanPath stamps the id on
// each path to tie it to its mesh.
std::atomic<uint64_t> nextMeshId{1};
}

// Takes ownership of mesh and query, which the destructor frees.
DetourMesh::DetourMesh(dtNavMesh* mesh, dtNavMeshQuery* query, Vector3 boundsMin, Vector3 boundsMax,
                       Vector3 searchExtents, int polygonCount)
    : id_(nextMeshId++), mesh_(mesh), query_(query), boundsMin_(boundsMin), boundsMax_(boundsMax),
      searchExtents_(searchExtents), polygonCount_(polygonCount) {}

DetourMesh::~DetourMesh() {
    // The query points at the mesh, so it is released first.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

NavLocation DetourMesh::Nearest(Vector3 position, Vector3 halfExtents) const {
    NavLocation loc;
    if (!position.IsFinite() || !halfExtents.IsFinite()) return loc;
    float nearest[3];
    dtStatus st = query_->findNearestPoly(ToDt(position), ToDt(halfExtents), &filter_, &loc.ref, nearest);
    // Detour reports success with a zero reference when no polygon lies within the box, so both
    // must be tested.
    if (dtStatusFailed(st) || !loc.ref) return {};
    loc.point = FromDt(nearest);
    return loc;
}

NavLocation DetourMesh::NearestAnywhere(Vector3 position) const {
    if (!position.IsFinite()) return {};
    Vector3 centre = (boundsMin_ + boundsMax_) * 0.5f;
    Vector3 half = (boundsMax_ - boundsMin_) * 0.5f;
    Vector3 d = position - centre;
    // The box is centred on position, so it must reach past the far side of the bounds. For x
    // bounds 0 to 10 and position 20, the extent is 15 + 5 + 1 = 21, covering -1 to 41.
    Vector3 extents{std::fabs(d.x) + half.x + 1, std::fabs(d.y) + half.y + 1, std::fabs(d.z) + half.z + 1};
    return Nearest(position, extents);
}

void DetourMesh::PlanPath(const NavLocation& start, Vector3 target, Vector3 halfExtents, NavMeshPath& out) {
    out.ClearCorners();
    if (!start || !target.IsFinite()) return;
    bool offMesh = false;
    NavLocation end = Nearest(target, halfExtents);
    if (!end) {
        // A target with no mesh nearby still gets a path towards the closest point, but it is
        // marked partial.
        end = NearestAnywhere(target);
        offMesh = true;
        if (!end) return;
    }
    dtPolyRef polys[kMaxPathPolygons];
    int count = 0;
    dtStatus found = query_->findPath(start.ref, end.ref, ToDt(start.point), ToDt(end.point), &filter_, polys,
                                      &count, kMaxPathPolygons);
    if (dtStatusFailed(found) || count == 0) return;
    // When the end cannot be reached, findPath returns a corridor to the closest polygon it found,
    // so the last entry differs from end.ref.
    bool reached = polys[count - 1] == end.ref;
    DtVec endPoint = ToDt(end.point);
    if (!reached) {
        float clamped[3];
        if (dtStatusFailed(query_->closestPointOnPoly(polys[count - 1], ToDt(end.point), clamped, nullptr)))
            return;
        // The end moves onto the last reachable polygon, so the corners stay inside the corridor.
        endPoint = ToDt(FromDt(clamped));
    }
    float corners[kMaxPathPolygons * 3];
    int cornerCount = 0;
    dtStatus st = query_->findStraightPath(ToDt(start.point), endPoint, polys, count, corners, nullptr,
                                           nullptr, &cornerCount, kMaxPathPolygons, 0);
    if (dtStatusFailed(st) || cornerCount == 0) return;

    out.corners_.resize(static_cast<size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) out.corners_[static_cast<size_t>(i)] = FromDt(corners + 3 * i);
    out.polygons_.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) out.polygons_[static_cast<size_t>(i)] = FromDtRef(polys[i]);
    out.end_ = FromDt(endPoint);
    out.meshId_ = id_;
    // A search that ran out of nodes or path buffer ends short of the target, however close it got.
    bool partial = offMesh || !reached || dtStatusDetail(found, DT_PARTIAL_RESULT) ||
                   dtStatusDetail(found, DT_BUFFER_TOO_SMALL);
    out.status_ = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

} // namespace engine
