#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/NavArena.h"
#include "bench/PhysicsArena.h"
#include "bench/RawTicker.h"
#include "engine/physics/Physics.h"
#include "engine/testing/CountingOperatorNew.h"

// A busy frame of everything at once: 10,000 components with a trivial Update, 200 dynamic
// spheres rolling in a walled arena, 500 sphere casts and 50 navigation agents walking paths;
// beside it the same work written straight against Bullet and Detour, and each part alone.
namespace bench_stress {

using namespace engine;
using bench_nav::AgentWalk;
using bench_nav::CorridorCrowd;
using bench_physics::ArenaLayout;
using bench_physics::Lcg;
using bench_physics::RawArena;
using bench_physics::RawHit;
using bench_raw::RawBase;
using bench_raw::RawTicker;

constexpr int kComponents = 10000, kSpheres = 200, kCasts = 500, kAgents = 50;
// One physics step in every frame: the busiest frames of a game running at 50 or 60 per second.
constexpr float kFrame = bench_physics::kDt;
constexpr float kCastRadius = 0.2f, kCastLength = 3;
// Frames run before anything is compared or timed, so that the buffers have grown.
constexpr int kWarmUp = 300;

// Which parts a world has; the casts alone are timed on a still arena, without frames.
enum Parts : int { kUpdates = 1, kBodies = 2, kSweeps = 4, kWalkers = 8, kEverything = 15 };

struct Ticker : Component {
    int64_t ticks = 0;
    void Update() override { ++ticks; }
};

// Casts from all over the arena, mostly level, some through the spheres and some into the walls.
struct CastLayout {
    std::vector<Vector3> origins, directions;
    CastLayout() {
        Lcg r{9001};
        while (static_cast<int>(origins.size()) < kCasts) {
            Vector3 d{r.Range(-1, 1), r.Range(-0.2f, 0.2f), r.Range(-1, 1)};
            if (d.magnitude() < 0.1f) continue;
            origins.push_back({r.Range(-14, 14), r.Range(0.3f, 1.5f), r.Range(-14, 14)});
            directions.push_back(d.normalized());
        }
    }
};

struct Caster : Component {
    const CastLayout* layout = nullptr;
    std::vector<RaycastHit> hits;
    int64_t found = 0;
    void Update() override { CastAll(); }
    void CastAll() {
        for (size_t i = 0; i < layout->origins.size(); ++i)
            found += Physics::SphereCastNonAlloc(layout->origins[i], kCastRadius, layout->directions[i], hits,
                                                 kCastLength);
    }
};

struct Walker : Component {
    std::unique_ptr<AgentWalk> walk;
    void Update() override { walk->Turn(); }
};

const ArenaLayout& Arena() {
    static const ArenaLayout layout = ArenaLayout::Rolling(kSpheres);
    return layout;
}

const CastLayout& Casts() {
    static const CastLayout layout;
    return layout;
}

struct EngineStress {
    test::TestWorld tw{kFrame};
    std::vector<const Collider*> colliders; // in the layout's order, as the raw arena's indices
    Caster* caster = nullptr;
    Walker* walker = nullptr;
    bool ok = true;

    explicit EngineStress(int parts) {
        if (parts & kWalkers) {
            ok = bench_nav::LoadPillarField(tw) != nullptr;
            walker = tw.world().CreateGameObject("Walkers")->AddComponent<Walker>();
            walker->walk = std::make_unique<AgentWalk>(kAgents);
        }
        if (parts & kUpdates)
            for (int i = 0; i < kComponents; ++i)
                tw.world().CreateGameObject("Ticker")->AddComponent<Ticker>();
        if (parts & (kBodies | kSweeps)) colliders = bench_physics::BuildArena(Arena(), false);
        if (parts & kSweeps) {
            caster = tw.world().CreateGameObject("Caster")->AddComponent<Caster>();
            caster->layout = &Casts();
            // Alone, the casts are called by the benchmark on a still arena.
            caster->SetEnabled(parts != kSweeps);
        }
    }
};

struct RawStress {
    int parts;
    std::vector<std::unique_ptr<RawBase>> tickers;
    std::unique_ptr<RawArena> arena;
    btSphereShape sphere{kCastRadius};
    std::vector<RawHit> hits;
    int64_t found = 0;
    test::TestWorld navWorld{kFrame}; // only for its mesh
    std::unique_ptr<CorridorCrowd> crowd;
    bool ok = true;

    explicit RawStress(int p) : parts(p) {
        if (parts & kUpdates)
            for (int i = 0; i < kComponents; ++i) tickers.push_back(std::make_unique<RawTicker>());
        if (parts & (kBodies | kSweeps)) arena = std::make_unique<RawArena>(Arena());
        if (parts & kWalkers) {
            DetourMesh* mesh = bench_nav::LoadPillarField(navWorld);
            ok = mesh != nullptr;
            if (mesh) crowd = std::make_unique<CorridorCrowd>(*mesh, kAgents, kFrame);
        }
    }
    void CastAll() {
        const CastLayout& c = Casts();
        for (size_t i = 0; i < c.origins.size(); ++i) {
            bench_physics::RawSphereSweep(*arena->world, sphere, c.origins[i], c.directions[i], kCastLength,
                                          hits);
            found += static_cast<int64_t>(hits.size());
        }
    }
    void Frame() {
        for (auto& t : tickers) t->Update();
        if (arena) arena->Step();
        if (parts & kSweeps) CastAll();
        if (crowd) crowd->Frame();
    }
};

// Both sides after the warm-up: the same bodies in the same places, the same agents in the same
// places, and the same hits for every cast that does not start inside a collider (the engine
// reports those at distance 0, Bullet's sweep misses them).
std::string Differences(EngineStress& e, RawStress& r, int parts) {
    char why[160];
    if (parts & (kBodies | kSweeps)) {
        if (bench_physics::Checksum(e.tw.world()) != r.arena->Checksum())
            return "the bodies ended elsewhere than in the raw world";
        int awake = bench_physics::AwakeBodies(e.tw.world());
        if (awake != r.arena->Awake()) {
            std::snprintf(why, sizeof why, "awake bodies: engine %d, Bullet %d", awake, r.arena->Awake());
            return why;
        }
    }
    if (parts & kSweeps) {
        std::unordered_map<const Collider*, int> index;
        for (size_t i = 0; i < e.colliders.size(); ++i) index[e.colliders[i]] = static_cast<int>(i);
        const CastLayout& c = Casts();
        std::vector<RaycastHit> hits;
        int compared = 0;
        for (size_t i = 0; i < c.origins.size(); ++i) {
            Physics::SphereCastNonAlloc(c.origins[i], kCastRadius, c.directions[i], hits, kCastLength);
            if (!hits.empty() && hits.front().distance == 0) continue;
            bench_physics::RawSphereSweep(*r.arena->world, r.sphere, c.origins[i], c.directions[i],
                                          kCastLength, r.hits);
            bool same = hits.size() == r.hits.size();
            for (size_t k = 0; same && k < hits.size(); ++k)
                same = index.at(hits[k].collider) == r.hits[k].object->getUserIndex();
            if (!same) {
                std::snprintf(why, sizeof why, "cast %zu: engine %zu hits, Bullet %zu", i, hits.size(),
                              r.hits.size());
                return why;
            }
            ++compared;
        }
        if (compared < kCasts / 2) return "too few casts could be compared";
    }
    if (parts & kWalkers) {
        float worst = 0;
        for (int i = 0; i < kAgents; ++i)
            worst = std::max(worst, Vector3::Distance(e.walker->walk->Position(i), r.crowd->Position(i)));
        if (worst > 0.01f) {
            std::snprintf(why, sizeof why, "agents up to %.3f m apart", worst);
            return why;
        }
    }
    return {};
}

void PerFrame(benchmark::State& state, const char* name, double total) {
    state.counters[name] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}

void BM_StressFrame_Engine(benchmark::State& state) {
    const int parts = static_cast<int>(state.range(0));
    EngineStress e(parts);
    RawStress r(parts);
    if (!e.ok || !r.ok)
        return state.SkipWithError(("the pillar field did not build: " + e.tw.log().Text()).c_str());
    // The raw side's mesh world was made after the engine's; queries go to the current one.
    e.tw.world().MakeCurrent();
    for (int f = 0; f < kWarmUp; ++f) {
        e.tw.world().Step();
        r.Frame();
    }
    if (std::string why = Differences(e, r, parts); !why.empty())
        return state.SkipWithError(("the engine did other work than the raw frame: " + why).c_str());
    // Alone, the casts ran in none of those frames.
    if (parts == kSweeps) e.caster->CastAll();
    if (engine::test::AllocationCounter::During([] { delete new int(1); }) != 1)
        return state.SkipWithError("the allocation counter does not see allocations");

    const int64_t foundBefore = e.caster ? e.caster->found : 0;
    long allocations = 0;
    for (auto _ : state) {
        allocations += engine::test::AllocationCounter::During([&] {
            if (parts == kSweeps)
                e.caster->CastAll();
            else
                e.tw.world().Step();
        });
    }
    PerFrame(state, "allocs_per_frame", static_cast<double>(allocations));
    if (e.caster) PerFrame(state, "hits", static_cast<double>(e.caster->found - foundBefore));
    if (parts & kBodies) state.counters["awake"] = bench_physics::AwakeBodies(e.tw.world());
    if (!e.tw.log().entries.empty()) state.SkipWithError(("the world logged: " + e.tw.log().Text()).c_str());
}

void BM_StressFrame_Raw(benchmark::State& state) {
    const int parts = static_cast<int>(state.range(0));
    RawStress r(parts);
    if (!r.ok) return state.SkipWithError("the pillar field did not build");
    for (int f = 0; f < kWarmUp; ++f) r.Frame();
    const int64_t foundBefore = r.found;
    for (auto _ : state) {
        if (parts == kSweeps)
            r.CastAll();
        else
            r.Frame();
        benchmark::ClobberMemory();
    }
    if (parts & kSweeps) PerFrame(state, "hits", static_cast<double>(r.found - foundBefore));
    if (parts & kBodies) state.counters["awake"] = r.arena->Awake();
}

// parts: 15 everything; alone 1 the updates, 2 the bodies, 4 the casts, 8 the agents.
void EachPart(benchmark::internal::Benchmark* b) {
    b->ArgName("parts");
    for (int parts : {kEverything, kUpdates, kBodies, kSweeps, kWalkers}) b->Arg(parts);
    b->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_StressFrame_Engine)->Apply(EachPart);
BENCHMARK(BM_StressFrame_Raw)->Apply(EachPart);

} // namespace bench_stress
