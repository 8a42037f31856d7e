#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/LiveList.h"
#include "engine/core/World.h"
#include "engine/math/Vector3.h"

namespace engine {

class DetourMesh;
class NavMeshAgent;
class NavMeshSurface;
struct NavLocation;

// The navigation module's share of the frame: it builds the meshes of surfaces that are waiting
// for one (after a scene load, or on first use) and moves the agents in the navigation phase, so
// destinations set in Update take effect in the same frame and LateUpdate sees the new poses.
class NavWorld final : public WorldSystem {
public:
    NavWorld() = default;
    static NavWorld& For(World& world);

    static constexpr SystemId kId = SystemId::Navigation;
    static constexpr PhaseSet kPhases = PhaseBit(FramePhase::Navigation);
    void Run(FramePhase phase, World& world) override;
    void OnSceneLoaded(World& world) override;

    void AddSurface(NavMeshSurface& surface);
    void RemoveSurface(NavMeshSurface& surface);
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);

    // Builds every enabled surface that is waiting for its mesh. Queries call it first.
    void BuildPending();
    // The mesh of an enabled surface, or null once it was rebuilt, removed or disabled.
    DetourMesh* FindMesh(uint64_t id) const;
    // The nearest point on any enabled surface within the box; halfExtents zero means each
    // mesh's own search box. Null when nothing is in reach. Builds nothing.
    DetourMesh* Locate(Vector3 position, Vector3 halfExtents, NavLocation& out);

    size_t surfaceCount() const { return surfaces_.size(); }
    size_t agentCount() const { return agents_.size(); }

private:
    struct SurfaceSlot {
        int32_t& operator()(NavMeshSurface& s) const;
    };
    struct AgentSlot {
        int32_t& operator()(NavMeshAgent& a) const;
    };
    LiveList<NavMeshSurface, SurfaceSlot> surfaces_;
    LiveList<NavMeshAgent, AgentSlot> agents_;
    bool pending_ = false;
};

} // namespace engine
