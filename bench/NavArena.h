/*
 * Builds a floor with pillars from JSON and sends agents back and forth over it in two ways that
 * are meant to move alike. AgentWalk leaves path and steering to NavMeshAgent and only turns round
 * agents that have lost their path, so its owner must step the world and then call Turn.
 * CorridorCrowd does everything itself: Request plans a polygon path into an agent's corridor, and
 * Frame steers along it, moves, and plans again on arrival. Both take their ends from Start and
 * Goal and share the speed and acceleration constants, so a change there reaches both.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include "engine/nav/DetourMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/testing/TestWorld.h"

// The navigation scenes the benchmarks share: a pillar field, and agents walking across it and
// back, through the engine and written straight against Detour.
namespace bench_nav {

using namespace engine;

constexpr int kMaxPolys = 256;

// A 60 x 60 floor with a 9 x 9 grid of 2 x 2 pillars, so that paths weave and have corners.
inline std::string ArenaJson() {
    std::string obstacles;
    // Pillar centres run from -24 to 24 in steps of 6, which leaves lanes 4 wide between them. The
    // floor's top and the pillars' bottoms both lie at y = 0.
    for (int i = -4; i <= 4; ++i)
        for (int j = -4; j <= 4; ++j) {
            if (!obstacles.empty()) obstacles += ",";
            obstacles += "{\"center\": [" + std::to_string(i * 6) + ", 1, " + std::to_string(j * 6) +
                         "], \"size\": [2, 2, 2]}";
        }
    return R"({"objects": [{"name": "Arena", "components": [{"type": "NavMeshSurface", "fields": {
        "boxes": [{"center": [0, -0.5, 0], "size": [60, 1, 60]}], "obstacles": [)" +
           obstacles + "]}}]}]}";
}

// The pillar field in a test world, its mesh built; null (with the world's log telling why) if not.
inline DetourMesh* LoadPillarField(test::TestWorld& tw) {
    if (!tw.LoadJson(ArenaJson())) return nullptr;
    auto* surface = tw.Find<NavMeshSurface>();
    return surface && surface->BuildNavMesh() ? surface->detourMesh() : nullptr;
}

// Agent i walks from the west edge to the east edge of the field and back again.
inline Vector3 Start(int i) {
    return {-27, 0, -27 + static_cast<float>(i) * 0.54f};
}
inline Vector3 Goal(int i) {
    return {27, 0, 27 - static_cast<float>(i) * 0.54f};
}
constexpr float kSpeed = 3.5f, kAccel = 8;

// The engine's agents on that walk, in the current world; Turn sends those that arrived back.
struct AgentWalk {
    std::vector<NavMeshAgent*> agents;
    std::vector<bool> outbound;
    long arrivals = 0;
    // The agents go into the current world, so the world with the built mesh has to exist first.
    explicit AgentWalk(int n) {
        for (int i = 0; i < n; ++i) {
            GameObject* go = GameObject::Create("Agent");
            go->transform().SetPosition(Start(i));
            auto* a = go->AddComponent<NavMeshAgent>();
            a->speed = kSpeed;
            a->acceleration = kAccel;
            a->SetDestination(Goal(i));
            agents.push_back(a);
            outbound.push_back(true);
        }
    }
    void Turn() {
        for (size_t i = 0; i < agents.size(); ++i) {
            NavMeshAgent* a = agents[i];
            // Having no path is the whole test for arrival. Each leg counts, so a trip there and
            // back adds two.
            if (a->hasPath()) continue;
            ++arrivals;
            outbound[i] = !outbound[i];
            const int k = static_cast<int>(i);
            a->SetDestination(outbound[i] ? Goal(k) : Start(k));
        }
    }
    Vector3 Position(int i) const { return agents[static_cast<size_t>(i)]->transform().position(); }
};

// The same steering as the engine's agents, written against dtPathCorridor directly.
struct CorridorCrowd {
    // A corridor owns the path buffer that init allocates and must not be copied, which is why the
    // vector gets its full size at once and never grows.
    struct Agent {
        dtPathCorridor corridor;
        Vector3 velocity;
        bool moving = false;
        bool outbound = true;
    };
    DetourMesh& mesh;
    float dt;
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtQueryFilter filter;
    std::vector<Agent> agents;
    float extents[3];
    // Scratch space shared by all agents: the next query overwrites it, so nothing here may be
    // kept from one agent to the next.
    dtPolyRef polys[kMaxPolys];
    float corners[kMaxPolys * 3];
    unsigned char flags[kMaxPolys];
    dtPolyRef cornerPolys[kMaxPolys];
    long arrivals = 0;

    CorridorCrowd(DetourMesh& m, int n, float frame) : mesh(m), dt(frame), agents(static_cast<size_t>(n)) {
        query->init(&mesh.mesh(), 2048);
        // Half extents: the nearest polygon is looked for within 1 m sideways and 2 m up or down.
        extents[0] = 1;
        extents[1] = 2;
        extents[2] = 1;
        for (int i = 0; i < n; ++i) {
            Agent& a = agents[static_cast<size_t>(i)];
            a.corridor.init(kMaxPolys);
            Vector3 s = Start(i);
            const float p[3] = {s.x, s.y, s.z};
            dtPolyRef ref = 0;
            float at[3];
            query->findNearestPoly(p, extents, &filter, &ref, at);
            // The corridor needs its position and first polygon before Request, which plans from
            // them.
            a.corridor.reset(ref, at);
            Request(a, Goal(i));
        }
    }
    ~CorridorCrowd() { dtFreeNavMeshQuery(query); }
    CorridorCrowd(const CorridorCrowd&) = delete;
    CorridorCrowd& operator=(const CorridorCrowd&) = delete;
    void Request(Agent& a, Vector3 target) {
        const float t[3] = {target.x, target.y, target.z};
        dtPolyRef endRef = 0;
        float end[3];
        query->findNearestPoly(t, extents, &filter, &endRef, end);
        int n = 0;
        query->findPath(a.corridor.getFirstPoly(), endRef, a.corridor.getPos(), end, &filter, polys, &n,
                        kMaxPolys);
        int ncorners = 0;
        // Steering does not use these corners, as Frame asks the corridor for its own; the call
        // just adds its share to the cost of a request.
        query->findStraightPath(a.corridor.getPos(), end, polys, n, corners, nullptr, nullptr, &ncorners,
                                kMaxPolys, 0);
        a.corridor.setCorridor(end, polys, n);
        a.moving = n > 0;
    }
    void Frame() {
        for (Agent& a : agents) {
            Vector3 pos{a.corridor.getPos()[0], a.corridor.getPos()[1], a.corridor.getPos()[2]};
            Vector3 desired, end;
            bool atEnd = false;
            if (a.moving) {
                // Eight corners are usually plenty. If all eight come back and the last is not the
                // path's end, the distance left would come out too short, so the search is
                // repeated with the large buffer.
                int n = a.corridor.findCorners(corners, flags, cornerPolys, 8, query, &filter);
                if (n == 8 && !(flags[7] & DT_STRAIGHTPATH_END))
                    n = a.corridor.findCorners(corners, flags, cornerPolys, kMaxPolys, query, &filter);
                float remaining = 0;
                Vector3 from = pos;
                for (int k = 0; k < n; ++k) {
                    Vector3 c{corners[3 * k], corners[3 * k + 1], corners[3 * k + 2]};
                    remaining += (c - from).magnitude();
                    from = c;
                }
                if (n == 0 || remaining <= 0.01f) {
                    a.moving = false;
                    // The limit is 0.32 squared, about 0.57 m/s: slower agents stop dead, faster
                    // ones keep their velocity and slow down through MoveTowards.
                    if (a.velocity.sqrMagnitude() <= 4 * kAccel * 0.01f) a.velocity = {};
                } else {
                    end = {corners[0], corners[1], corners[2]};
                    atEnd = (flags[0] & DT_STRAIGHTPATH_END) != 0;
                    // The speed v that solves v * dt + v * v / (2 * kAccel) = remaining: one more
                    // frame at v, then full braking, ends on the goal. With 0.25 m left it is
                    // about 1.87 m/s; with 1 m left it is 3.87, and kSpeed caps it. Since
                    // remaining covers the whole route, agents do not brake for corners in
                    // between.
                    float braking =
                        std::sqrt(kAccel * kAccel * dt * dt + 2 * kAccel * remaining) - kAccel * dt;
                    desired = (end - pos).normalized() * std::min(kSpeed, braking);
                }
            }
            // Velocity changes by at most 0.133 m/s in a 60 Hz frame, so reaching full speed from
            // rest takes 27 frames.
            Vector3 v = Vector3::MoveTowards(a.velocity, desired, kAccel * dt);
            Vector3 step = v * dt;
            // Only the final corner stops a step from overshooting.
            if (atEnd && step.sqrMagnitude() > (end - pos).sqrMagnitude()) step = end - pos;
            Vector3 moved = pos;
            if (step.sqrMagnitude() > 1e-12f) {
                const float target[3] = {pos.x + step.x, pos.y + step.y, pos.z + step.z};
                a.corridor.movePosition(target, query, &filter);
                moved = {a.corridor.getPos()[0], a.corridor.getPos()[1], a.corridor.getPos()[2]};
            }
            // Taken from the distance really covered, because movePosition keeps the agent on the
            // mesh and may shorten or bend the step.
            a.velocity = (moved - pos) / dt;
            if (a.velocity.sqrMagnitude() < 1e-8f) a.velocity = {};
        }
        // A second pass, so that everyone has moved before anyone plans again, the same order as a
        // world step followed by AgentWalk::Turn.
        for (size_t i = 0; i < agents.size(); ++i) {
            Agent& a = agents[i];
            if (a.moving) continue;
            ++arrivals;
            a.outbound = !a.outbound;
            const int k = static_cast<int>(i);
            Request(a, a.outbound ? Goal(k) : Start(k));
        }
    }
    Vector3 Position(int i) const {
        const float* p = agents[static_cast<size_t>(i)].corridor.getPos();
        return {p[0], p[1], p[2]};
    }
};

} // namespace bench_nav
