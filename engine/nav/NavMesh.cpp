/*
 * Static queries that need no agent: each one builds the meshes still waiting, lets the world's
 * NavWorld find the mesh by the start point, then answers from it or hands the planning to that
 * DetourMesh.
 */
#include "engine/nav/NavMesh.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/nav/DetourMesh.h"
#include "engine/nav/NavWorld.h"

namespace engine {

namespace {
NavWorld* CurrentNav() {
    World* w = World::CurrentOrNull();
    NavWorld* nav = w ? w->GetSystem<NavWorld>() : nullptr;
    if (nav) nav->BuildPending();
    return nav;
}
} // namespace

std::optional<Vector3> NavMesh::SamplePosition(Vector3 sourcePosition, float maxDistance) {
    if (!sourcePosition.IsFinite() || !std::isfinite(maxDistance) || maxDistance <= 0) return std::nullopt;
    NavWorld* nav = CurrentNav();
    if (!nav) return std::nullopt;
    NavLocation loc;
    if (!nav->Locate(sourcePosition, Vector3::one() * maxDistance, loc)) return std::nullopt;
    // The search extents are equal on all axes, so a hit may lie farther off than maxDistance:
    // with 2, an offset of (1.5, 0, 1.5) fits, but 4.5 exceeds 4 and it is refused.
    if ((loc.point - sourcePosition).sqrMagnitude() > maxDistance * maxDistance) return std::nullopt;
    return loc.point;
}

bool NavMesh::CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, NavMeshPath& path) {
    path.ClearCorners();
    if (!sourcePosition.IsFinite() || !targetPosition.IsFinite()) return false;
    NavWorld* nav = CurrentNav();
    if (!nav) return false;
    NavLocation start;
    DetourMesh* mesh = nav->Locate(sourcePosition, Vector3::zero(), start);
    if (!mesh) return false;
    mesh->PlanPath(start, targetPosition, mesh->searchExtents(), path);
    return path.status() != NavMeshPathStatus::PathInvalid;
}

} // namespace engine
