/*
 * Measures path requests and the walking of 100 agents, through the engine and on bare Detour, in
 * the pillar field. The engine benchmarks first run both sides untimed and stop with an error if
 * corner counts, arrivals or positions disagree, so a timing is reported only for matching work.
 * Requests supplies one fixed list to both path benchmarks, while EngineCrowd and CorridorCrowd
 * offer the same Frame and Position calls for the walks. A third crowd, dtCrowd, steers in its own
 * way and is held only to the ground it covers.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <DetourCrowd.h>

#include "bench/NavArena.h"
#include "engine/nav/NavMesh.h"

// Each engine benchmark sits beside the same work written straight against Detour, on the same
// mesh, in the same run; each checks beforehand that both did the same work.
namespace bench_nav {

// The world, the corridor crowd and dtCrowd all advance by this step; their walks can be compared
// only while they share it.
constexpr float kDt = 1.0f / 60.0f;

// Members are initialised in the order declared: the world has to exist before the mesh is built
// in it, and ok reads mesh.
struct Arena {
    test::TestWorld tw{kDt};
    DetourMesh* mesh;
    bool ok;
    Arena() : mesh(LoadPillarField(tw)), ok(mesh != nullptr) {}
};

// On false the state already carries the error, and the caller must return without entering its
// timing loop.
bool Ready(benchmark::State& state, Arena& a) {
    if (a.ok) return true;
    state.SkipWithError(("the arena did not build: " + a.tw.log().Text()).c_str());
    return false;
}

// Deterministic request pairs between the open cells of the pillar grid, across the arena.
std::vector<std::pair<Vector3, Vector3>> Requests() {
    std::vector<std::pair<Vector3, Vector3>> out;
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short cycles, so they are shifted out
        // before the remainder is taken. The result lies between -4 and 4.
        return static_cast<int>((seed >> 8) % 9) - 4;
    };
    for (int k = 0; k < 64; ++k) {
        // Braces fix the order of the two next() calls from left to right, so the list is the same
        // with every compiler. Pillars stand at multiples of 6, and the offset of 3 puts each
        // point midway between them: from lies in -21 to 27, to in -27 to 21.
        Vector3 from{next() * 6.0f + 3, 0, next() * 6.0f + 3};
        Vector3 to{next() * 6.0f - 3, 0, next() * 6.0f - 3};
        out.emplace_back(from, to);
    }
    return out;
}

// The raw request: nearest polygon for both ends, the polygon path, the straight path.
struct RawPlanner {
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtQueryFilter filter;
    float extents[3];
    dtPolyRef polys[kMaxPolys];
    float corners[kMaxPolys * 3];
    explicit RawPlanner(DetourMesh& mesh) {
        query->init(&mesh.mesh(), 2048);
        // The mesh's own search extents, so that both planners look for the nearest polygon in a
        // box of the same size.
        Vector3 e = mesh.searchExtents();
        extents[0] = e.x;
        extents[1] = e.y;
        extents[2] = e.z;
    }
    ~RawPlanner() { dtFreeNavMeshQuery(query); }
    // Returns the number of corners, both ends included, so an unobstructed request gives 2. Zero
    // means that an end found no polygon or that no path came back.
    int Plan(Vector3 from, Vector3 to) {
        const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
        dtPolyRef startRef = 0, endRef = 0;
        float start[3], end[3];
        query->findNearestPoly(a, extents, &filter, &startRef, start);
        query->findNearestPoly(b, extents, &filter, &endRef, end);
        // findNearestPoly leaves the reference at 0 when nothing lies within the extents.
        if (!startRef || !endRef) return 0;
        int n = 0;
        query->findPath(startRef, endRef, start, end, &filter, polys, &n, kMaxPolys);
        if (n == 0) return 0;
        int corners_ = 0;
        query->findStraightPath(start, end, polys, n, corners, nullptr, nullptr, &corners_, kMaxPolys, 0);
        return corners_;
    }
};

void PerRequest(benchmark::State& state, double corners) {
    state.counters["corners_per_request"] = corners;
}

void BM_NavPathRequest_Engine(benchmark::State& state) {
    Arena a;
    if (!Ready(state, a)) return;
    auto requests = Requests();
    RawPlanner raw(*a.mesh);
    NavMeshPath path;
    long total = 0;
    // Checks every request once before timing. The corner average comes from this pass too, so it
    // does not depend on where the timed loop happens to stop.
    for (const auto& [from, to] : requests) {
        NavMesh::CalculatePath(from, to, path);
        int expect = raw.Plan(from, to);
        if (static_cast<int>(path.corners().size()) != expect ||
            path.status() != NavMeshPathStatus::PathComplete)
            return state.SkipWithError("the engine's path differs from Detour's");
        total += expect;
    }
    size_t i = 0;
    long corners = 0;
    for (auto _ : state) {
        // Cycles through the 64 requests, so a long run weights them almost evenly.
        const auto& r = requests[i++ % requests.size()];
        NavMesh::CalculatePath(r.first, r.second, path);
        corners += static_cast<long>(path.corners().size());
    }
    PerRequest(state, static_cast<double>(total) / static_cast<double>(requests.size()));
    // Keeps the sum in use, so that the compiler cannot drop the work behind it.
    benchmark::DoNotOptimize(corners);
}
BENCHMARK(BM_NavPathRequest_Engine);

void BM_NavPathRequest_RawDetour(benchmark::State& state) {
    Arena a;
    if (!Ready(state, a)) return;
    auto requests = Requests();
    RawPlanner raw(*a.mesh);
    long total = 0;
    // Untimed, like the checking pass of the engine's benchmark, and gives the average for the
    // counter.
    for (const auto& r : requests) total += raw.Plan(r.first, r.second);
    size_t i = 0;
    long corners = 0;
    for (auto _ : state) {
        const auto& r = requests[i++ % requests.size()];
        corners += raw.Plan(r.first, r.second);
    }
    PerRequest(state, static_cast<double>(total) / static_cast<double>(requests.size()));
    benchmark::DoNotOptimize(corners);
}
BENCHMARK(BM_NavPathRequest_RawDetour);

constexpr int kAgents = 100;

// The arena must stay the first member: walk creates its agents in the current world, which is the
// arena's, and is destroyed before it.
struct EngineCrowd {
    Arena arena;
    AgentWalk walk{kAgents};
    void Frame() {
        arena.tw.world().Step();
        walk.Turn();
    }
    Vector3 Position(int i) const { return walk.Position(i); }
};

// Both crowds walk 30 s from the same start; they must end in the same places.
bool SameWalk(std::string& why) {
    EngineCrowd e;
    if (!e.arena.ok) {
        why = "the arena did not build";
        return false;
    }
    CorridorCrowd r(*e.arena.mesh, kAgents, kDt);
    // 1800 frames of 1/60 s. The longest crossing, about 76 m in a straight line, takes some 22 s
    // at full speed, so there is time for everybody to arrive and turn.
    for (int f = 0; f < 1800; ++f) {
        e.Frame();
        r.Frame();
    }
    float worst = 0;
    for (int i = 0; i < kAgents; ++i)
        worst = std::max(worst, Vector3::Distance(e.Position(i), r.Position(i)));
    // Requiring at least one arrival per agent on average keeps two crowds that both stand still
    // from passing as equal. Positions may differ by 1 cm.
    if (e.walk.arrivals != r.arrivals || e.walk.arrivals < kAgents || worst > 0.01f) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "arrivals %ld vs %ld, farthest apart %.3f m", e.walk.arrivals,
                      r.arrivals, worst);
        why = buf;
        return false;
    }
    return true;
}

void PerAgent(benchmark::State& state) {
    // Gives the time per agent and frame: a frame of 1 ms shows as 10 us.
    state.counters["per_agent"] = benchmark::Counter(kAgents, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}

void BM_NavAgents100_Engine(benchmark::State& state) {
    std::string why;
    if (!SameWalk(why))
        return state.SkipWithError(("the engine's agents walked differently: " + why).c_str());
    // A new crowd, walked for 2 s before timing, so that the agents are past their start from
    // rest. The raw corridor benchmark warms up for just as long.
    EngineCrowd e;
    for (int f = 0; f < 120; ++f) e.Frame();
    for (auto _ : state) e.Frame();
    PerAgent(state);
    if (!e.arena.tw.log().entries.empty())
        state.SkipWithError(("the world logged: " + e.arena.tw.log().Text()).c_str());
}
BENCHMARK(BM_NavAgents100_Engine);

void BM_NavAgents100_RawCorridor(benchmark::State& state) {
    Arena a;
    if (!Ready(state, a)) return;
    CorridorCrowd r(*a.mesh, kAgents, kDt);
    for (int f = 0; f < 120; ++f) r.Frame();
    for (auto _ : state) r.Frame();
    PerAgent(state);
}
BENCHMARK(BM_NavAgents100_RawCorridor);

// For scale: Detour's own crowd on the same walk, without avoidance or separation (which the
// engine's agents do not do either). Its steering differs (it slows down over the last two radii),
// so the check is looser: over 30 s its agents cover as much ground as the engine's within 15%.
void BM_NavAgents100_RawDtCrowd(benchmark::State& state) {
    Arena a;
    if (!Ready(state, a)) return;
    dtCrowd* crowd = dtAllocCrowd();
    // init comes first, because it creates the query that is fetched below.
    crowd->init(kAgents, 0.5f, &a.mesh->mesh());
    dtCrowdAgentParams params{};
    params.radius = 0.5f;
    params.height = 2;
    params.maxAcceleration = kAccel;
    params.maxSpeed = kSpeed;
    params.collisionQueryRange = 0.5f * 12;
    params.pathOptimizationRange = 0.5f * 30;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    const dtNavMeshQuery* q = crowd->getNavMeshQuery();
    const dtQueryFilter* filter = crowd->getFilter(0);
    const float* ext = crowd->getQueryHalfExtents();
    std::vector<bool> outbound(kAgents, true);
    auto request = [&](int i, Vector3 t) {
        const float p[3] = {t.x, t.y, t.z};
        dtPolyRef ref = 0;
        float at[3];
        q->findNearestPoly(p, ext, filter, &ref, at);
        crowd->requestMoveTarget(i, ref, at);
    };
    for (int i = 0; i < kAgents; ++i) {
        Vector3 s = Start(i);
        const float p[3] = {s.x, s.y, s.z};
        // The returned index is not kept: a new crowd fills its slots in order, so agent i sits in
        // slot i, and the calls below rely on that.
        crowd->addAgent(p, &params);
        request(i, Goal(i));
    }
    auto frame = [&] {
        crowd->update(kDt, nullptr);
        for (int i = 0; i < kAgents; ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(i);
            float dx = ag->npos[0] - ag->targetPos[0], dz = ag->npos[2] - ag->targetPos[2];
            // Arrival means within 10 cm on the ground plane; height is left out. The new request
            // moves targetPos to the far side, so one arrival does not count again in the next
            // frame.
            if (dx * dx + dz * dz > 0.1f * 0.1f) continue;
            outbound[static_cast<size_t>(i)] = !outbound[static_cast<size_t>(i)];
            request(i, outbound[static_cast<size_t>(i)] ? Goal(i) : Start(i));
        }
    };
    double crowdGround = 0, engineGround = 0;
    {
        // The block ends the engine's crowd and its world before the timing starts.
        EngineCrowd e;
        for (int f = 0; f < 1800; ++f) {
            std::vector<Vector3> before;
            for (int i = 0; i < kAgents; ++i) before.push_back(e.Position(i));
            e.Frame();
            for (int i = 0; i < kAgents; ++i)
                engineGround += Vector3::Distance(before[static_cast<size_t>(i)], e.Position(i));
            for (int i = 0; i < kAgents; ++i) {
                const float* p = crowd->getAgent(i)->npos;
                // The same vector is refilled with the crowd's positions, once the engine's
                // distances have been added up.
                before[static_cast<size_t>(i)] = {p[0], p[1], p[2]};
            }
            frame();
            for (int i = 0; i < kAgents; ++i) {
                const float* p = crowd->getAgent(i)->npos;
                crowdGround += Vector3::Distance(before[static_cast<size_t>(i)], {p[0], p[1], p[2]});
            }
        }
    }
    // The floor of 1 m prevents a division by zero if the engine's agents did not move.
    double ratio = crowdGround / std::max(1.0, engineGround);
    if (ratio < 0.85 || ratio > 1.15) {
        // The crowd is a plain pointer, so each way out after its creation has to free it.
        dtFreeCrowd(crowd);
        return state.SkipWithError(("dtCrowd covered " + std::to_string(crowdGround) + " m, the engine " +
                                    std::to_string(engineGround) + " m")
                                       .c_str());
    }
    // No warm-up here: the comparison has already walked this crowd for 30 s.
    for (auto _ : state) frame();
    PerAgent(state);
    state.counters["ground_vs_engine"] = ratio;
    dtFreeCrowd(crowd);
}
BENCHMARK(BM_NavAgents100_RawDtCrowd);

} // namespace bench_nav
