/*
 * Keeps plain pointers to one world's registered surfaces and agents, and drives both from Run.
 * Waiting meshes are built before the agents tick, so agents can use them in the same frame.
 * Either list may change while it is being walked: builds and the scene-load sync walk copies,
 * while the tick loop leaves null holes and closes them at the end.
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

void NavWorld::AddSurface(NavMeshSurface& surface) {
    // Adding a surface twice has no effect, and one that kept its mesh while disabled asks for no
    // build.
    if (std::find(surfaces_.begin(), surfaces_.end(), &surface) == surfaces_.end())
        surfaces_.push_back(&surface);
    if (surface.buildPending_) pending_ = true;
}

void NavWorld::RemoveSurface(NavMeshSurface& surface) {
    surfaces_.erase(std::remove(surfaces_.begin(), surfaces_.end(), &surface), surfaces_.end());
}

void NavWorld::AddAgent(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void NavWorld::RemoveAgent(NavMeshAgent& agent) {
    // Erasing during the tick would shift later agents: if B in A, B, C removed itself at index 1,
    // C would move to 1 and miss its tick as the loop went on to 2.
    auto it = std::find(agents_.begin(), agents_.end(), &agent);
    if (it == agents_.end()) return;
    // An agent leaving while the others move keeps their order; the hole closes afterwards.
    if (ticking_) {
        *it = nullptr;
        agentHoles_ = true;
    } else {
        agents_.erase(it);
    }
}

size_t NavWorld::agentCount() const {
    return static_cast<size_t>(
        std::count_if(agents_.begin(), agents_.end(), [](auto* a) { return a != nullptr; }));
}

void NavWorld::BuildPending() {
    if (!pending_) return;
    // Lowered before building, so a surface added during a build can raise it again for the next
    // call.
    pending_ = false;
    // Building logs, and a log sink may be anything: walk a copy.
    auto surfaces = surfaces_;
    for (NavMeshSurface* s : surfaces)
        if (s->buildPending_ && std::find(surfaces_.begin(), surfaces_.end(), s) != surfaces_.end())
            s->BuildNavMesh();
}

void NavWorld::OnSceneLoaded(World&) {
    BuildPending();
    // Agents that woke with the scene stand on its meshes from the first frame.
    auto agents = agents_;
    // An agent removed by an earlier agent's sync is no longer in the live list and is passed
    // over.
    for (NavMeshAgent* a : agents)
        if (a && std::find(agents_.begin(), agents_.end(), a) != agents_.end())
            World::SafeCall(a, "navigation", [&] { a->Sync(true); });
}

DetourMesh* NavWorld::FindMesh(uint64_t id) const {
    for (NavMeshSurface* s : surfaces_)
        if (s->mesh_ && s->mesh_->id() == id) return s->mesh_.get();
    return nullptr;
}

DetourMesh* NavWorld::Locate(Vector3 position, Vector3 halfExtents, NavLocation& out) {
    out = {};
    DetourMesh* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    const bool own = halfExtents == Vector3::zero();
    for (NavMeshSurface* s : surfaces_) {
        DetourMesh* m = s->mesh_.get();
        if (!m) continue;
        NavLocation loc = m->Nearest(position, own ? m->searchExtents() : halfExtents);
        if (!loc) continue;
        // Squared distances order the same way: hits 2 and 1.5 units away compare as 4 and 2.25.
        // On a tie the surface added first wins.
        float d = (loc.point - position).sqrMagnitude();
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
    ticking_ = true;
    // Indexing, with the size read again each time, stays valid when a tick adds agents; those are
    // ticked in this same pass.
    for (size_t i = 0; i < agents_.size(); ++i)
        if (NavMeshAgent* a = agents_[i]) World::SafeCall(a, "navigation", [&] { a->Tick(dt); });
    ticking_ = false;
    if (agentHoles_) {
        agents_.erase(std::remove(agents_.begin(), agents_.end(), nullptr), agents_.end());
        agentHoles_ = false;
    }
}

} // namespace engine
