/*
 * Holds the registered surfaces and agents of a world and drives both. Adding a surface that waits
 * for its mesh raises a flag, and BuildPending walks the surfaces only when that flag is up. Scene
 * load and the navigation phase build first and move agents second, so agents meet finished
 * meshes. Queries go through the surfaces' own meshes, as nothing here owns one.
 */
#include "engine/nav/NavWorld.h"

#include <algorithm>
#include <limits>

#include "engine/nav/DetourMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

NavWorld& NavWorld::For(World& world) {
    return world.EnsureSystem<NavWorld>();
}

int32_t& NavWorld::SurfaceSlot::operator()(NavMeshSurface& s) const {
    return s.slot_;
}
int32_t& NavWorld::AgentSlot::operator()(NavMeshAgent& a) const {
    return a.slot_;
}

void NavWorld::AddSurface(NavMeshSurface& surface) {
    surfaces_.Add(surface);
    if (surface.buildPending_) pending_ = true;
}

void NavWorld::RemoveSurface(NavMeshSurface& surface) {
    surfaces_.Remove(surface);
}

void NavWorld::AddAgent(NavMeshAgent& agent) {
    agents_.Add(agent);
}

// An agent leaving while the others move keeps their order; the hole closes afterwards.
void NavWorld::RemoveAgent(NavMeshAgent& agent) {
    agents_.Remove(agent);
}

void NavWorld::BuildPending() {
    if (!pending_) return;
    // Lowered before the walk, so a surface added while building raises it again and is picked up
    // by the next call.
    pending_ = false;
    // Building logs, and a log sink may be anything.
    surfaces_.Walk([](NavMeshSurface& s) {
        if (s.buildPending_) s.BuildNavMesh();
    });
}

void NavWorld::OnSceneLoaded(World&) {
    BuildPending();
    // Agents that woke with the scene stand on its meshes from the first frame.
    agents_.Walk([](NavMeshAgent& a) { World::SafeCall(&a, "navigation", [&] { a.Sync(true); }); });
}

DetourMesh* NavWorld::FindMesh(uint64_t id) const {
    for (NavMeshSurface* s : surfaces_.items())
        if (s->mesh_ && s->mesh_->id() == id) return s->mesh_.get();
    return nullptr;
}

DetourMesh* NavWorld::Locate(Vector3 position, Vector3 halfExtents, NavLocation& out) {
    // Cleared first, so a miss leaves an empty location and not the caller's old one.
    out = {};
    DetourMesh* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    const bool own = halfExtents == Vector3::zero();
    for (NavMeshSurface* s : surfaces_.items()) {
        DetourMesh* m = s->mesh_.get();
        if (!m) continue;
        NavLocation loc = m->Nearest(position, own ? m->searchExtents() : halfExtents);
        if (!loc) continue;
        float d = (loc.point - position).sqrMagnitude();
        // Squared distances order the same as real ones: points 0.3 and 0.5 away compare as 0.09
        // and 0.25. On a tie the surface earlier in the list wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = m;
            out = loc;
        }
    }
    return best;
}

void NavWorld::Run(FramePhase, World& world) {
    BuildPending();
    const float dt = world.time().deltaTime;
    agents_.Walk([dt](NavMeshAgent& a) { World::SafeCall(&a, "navigation", [&] { a.Tick(dt); }); });
}

} // namespace engine
