/*
 * Measures two physics workloads, a pile of spheres stepped 600 times and 1,000 short sphere
 * sweeps against 200 boxes, on the engine and on bare Bullet. Both sides of a workload are built
 * from the same kind of layout object, so they get the same input. The engine benchmarks also run
 * the Bullet side themselves, compare the results and report an error when the two disagree.
 * Building the scenes and checking them stays outside the timed sections, and the vs_raw counter
 * is engine time over Bullet time, taken with a separate clock.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "bench/PhysicsArena.h"
#include "engine/physics/Physics.h"

// Each scene runs twice: through the engine, and written directly against Bullet with the same
// objects, settings and order, so that both do the same work (checked: same awake bodies, same hits).
namespace bench_physics {

// The count includes the untimed first step, so 599 steps are timed on each side: the raw loop
// runs i from 2 to 600, the engine loop from 1 to 599.
constexpr int kSteps = 600;

// Offers the same Step, Awake and Checksum calls as RawArena. The world member is constructed
// before the constructor body runs, so it already exists when BuildArena is called.
struct EngineArena {
    test::TestWorld tw{kDt};
    EngineArena(const ArenaLayout& layout, bool listen) { BuildArena(layout, listen); }
    void Step() { tw.Step(); }
    int Awake() { return AwakeBodies(tw.world()); }
    // The qualification is required: inside the struct the member's own name hides the free
    // function, so an unqualified call would not compile.
    double Checksum() { return bench_physics::Checksum(tw.world()); }
};

void BM_Arena_RawBullet(benchmark::State& state) {
    const ArenaLayout layout = ArenaLayout::Pile(static_cast<int>(state.range(0)));
    int awake = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto raw = std::make_unique<RawArena>(layout);
        raw->Step(); // the first step finds every pair; the engine's is not timed either
        state.ResumeTiming();
        for (int i = 2; i <= kSteps; ++i) raw->Step();
        state.PauseTiming();
        awake = raw->Awake();
        raw.reset();
        state.ResumeTiming();
    }
    state.counters["awake"] = awake;
}

void BM_Arena_Engine(benchmark::State& state) {
    const ArenaLayout layout = ArenaLayout::Pile(static_cast<int>(state.range(0)));
    double rawTime = 0, engineTime = 0;
    int awake = 0, rawAwake = 0;
    double rawChecksum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The same scene straight on Bullet, timed the same way, for the ratio and the check.
        {
            RawArena raw(layout);
            raw.Step();
            auto t0 = Clock::now();
            for (int i = 2; i <= kSteps; ++i) raw.Step();
            rawTime += Seconds(t0, Clock::now());
            rawAwake = raw.Awake();
            rawChecksum = raw.Checksum();
        }
        auto arena = std::make_unique<EngineArena>(layout, state.range(1) != 0);
        arena->tw.world().MakeCurrent();
        arena->Step(); // step 1: the scene goes into the physics world and finds its pairs
        // Drops the events of the untimed first step. As the reset happens in each iteration, the
        // events counter reports the last iteration's 599 steps, not a total.
        gEvents = 0;
        state.ResumeTiming();
        auto t0 = Clock::now();
        for (int i = 1; i < kSteps; ++i) arena->Step();
        engineTime += Seconds(t0, Clock::now());
        state.PauseTiming();
        awake = arena->Awake();
        if (awake != rawAwake) {
            state.SkipWithError(("awake bodies differ: engine " + std::to_string(awake) + ", Bullet " +
                                 std::to_string(rawAwake))
                                    .c_str());
            break;
        }
        // An exact comparison of doubles with no tolerance: even a rounding difference between the
        // two sides can fail it, so both have to feed Bullet the same values in the same order.
        if (arena->Checksum() != rawChecksum) {
            state.SkipWithError("the bodies ended elsewhere than in the raw world");
            break;
        }
        if (!arena->tw.log().entries.empty()) {
            state.SkipWithError(("the world logged: " + arena->tw.log().Text()).c_str());
            break;
        }
        arena.reset();
        state.ResumeTiming();
    }
    state.counters["awake"] = awake;
    state.counters["events"] = static_cast<double>(gEvents);
    // For example, 30 ms in the engine against 20 ms on Bullet gives 1.5.
    state.counters["vs_raw"] = rawTime > 0 ? engineTime / rawTime : 0;
}

BENCHMARK(BM_Arena_RawBullet)->Arg(200)->Arg(500)->ArgName("spheres")->Unit(benchmark::kMillisecond);
// Every sphere listens to its collisions and triggers (1), or nothing listens (0).
BENCHMARK(BM_Arena_Engine)
    ->ArgsProduct({{200, 500}, {1, 0}})
    ->ArgNames({"spheres", "listening"})
    ->Unit(benchmark::kMillisecond);

// --- Sphere sweeps: 1,000 per frame against 200 static boxes --------------------------------

constexpr int kBoxes = 200;
constexpr int kSweeps = 1000;
constexpr float kSweepRadius = 0.1f;
constexpr float kSweepLength = 0.5f;

// The shared input of both sides. The values come from one generator with a fixed start, so each
// SweepLayout holds the same boxes and sweeps. The Range calls sit in braced lists, which C++
// evaluates left to right; as parenthesised arguments their order would be unspecified and the
// layout could vary between compilers.
struct SweepLayout {
    struct Box {
        Vector3 center, size;
        float yaw;
    };
    std::vector<Box> boxes;
    std::vector<Vector3> origins, directions;
    SweepLayout() {
        Lcg r{777};
        for (int i = 0; i < kBoxes; ++i) {
            Vector3 size{r.Range(0.5f, 2), r.Range(0.5f, 2.5f), r.Range(0.5f, 2)};
            boxes.push_back({{r.Range(-12, 12), size.y * 0.5f, r.Range(-12, 12)}, size, r.Range(0, 360)});
        }
        while (static_cast<int>(origins.size()) < kSweeps) {
            Vector3 o{r.Range(-12, 12), r.Range(0.2f, 2.5f), r.Range(-12, 12)};
            Vector3 d = Vector3{r.Range(-1, 1), r.Range(-0.3f, 0.3f), r.Range(-1, 1)}.normalized();
            if (d == Vector3::zero() || Inside(o)) continue;
            origins.push_back(o);
            directions.push_back(d);
        }
    }
    // Sweeps start clear of every box (with a little room), so that Bullet's sweep sees all hits.
    bool Inside(Vector3 p) const {
        for (const auto& b : boxes) {
            Quaternion q = Quaternion::Euler(0, b.yaw, 0);
            Vector3 local = Quaternion::Inverse(q) * (p - b.center);
            // Half extents grown by the sphere's radius plus 0.01. A box 2 wide gives h.x = 1.11,
            // so a start at local x = 1.10 is still too close on that axis and one at 1.12 is
            // clear. The growth is square at the corners, so it also rejects some starts where a
            // sphere would fit.
            Vector3 h = b.size * 0.5f + Vector3::one() * (kSweepRadius + 0.01f);
            if (std::fabs(local.x) < h.x && std::fabs(local.y) < h.y && std::fabs(local.z) < h.z) return true;
        }
        return false;
    }
};

// Member order matters: the world keeps pointers to the configuration, dispatcher, broadphase and
// solver, and members are destroyed in reverse, so it goes before them. The objects likewise go
// before the shapes they point to.
struct RawSweeps {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    btSphereShape sphere{kSweepRadius};

    explicit RawSweeps(const SweepLayout& layout) {
        world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
        world->setForceUpdateAllAabbs(false);
        int index = 0;
        for (const auto& b : layout.boxes) {
            auto o = RawStaticBox(b.center, Quaternion::Euler(0, b.yaw, 0), b.size, shapes);
            // The box's place in the layout, the same number EngineSweeps stores per collider; it
            // makes hits from both sides comparable.
            o->setUserIndex(index++);
            world->addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                      btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            objects.push_back(std::move(o));
        }
    }
    ~RawSweeps() {
        // The objects are destroyed before the world, whose destructor still visits the objects it
        // holds, so they have to be taken out first.
        for (auto& o : objects) world->removeCollisionObject(o.get());
    }
    // Callers reuse one vector and read all of it after each call, so they depend on a sweep
    // replacing the hits of the one before.
    void Sweep(Vector3 o, Vector3 d, std::vector<RawHit>& hits) {
        RawSphereSweep(*world, sphere, o, d, kSweepLength, hits);
    }
};

struct EngineSweeps {
    test::TestWorld tw{kDt};
    std::unordered_map<const Collider*, int> index;
    explicit EngineSweeps(const SweepLayout& layout) {
        int i = 0;
        for (const auto& b : layout.boxes) {
            GameObject* go = GameObject::Create("Box");
            go->transform().SetPositionAndRotation(b.center, Quaternion::Euler(0, b.yaw, 0));
            auto* box = go->AddComponent<BoxCollider>();
            box->size = b.size;
            index[box] = i++;
        }
        // The colliders enter the physics world in a step, so one has to run before the first
        // sweep.
        tw.Step();
    }
};

// Per sweep, the boxes it hit in order: what both sides must agree on.
using HitSets = std::vector<std::vector<int>>;

HitSets RawHitSets(RawSweeps& raw, const SweepLayout& layout) {
    HitSets sets;
    std::vector<RawHit> hits;
    for (int i = 0; i < kSweeps; ++i) {
        raw.Sweep(layout.origins[static_cast<size_t>(i)], layout.directions[static_cast<size_t>(i)], hits);
        std::vector<int> s;
        for (const auto& h : hits) s.push_back(h.object->getUserIndex());
        sets.push_back(s);
    }
    return sets;
}

HitSets EngineHitSets(EngineSweeps& e, const SweepLayout& layout) {
    HitSets sets;
    std::vector<RaycastHit> hits;
    for (int i = 0; i < kSweeps; ++i) {
        Physics::SphereCastNonAlloc(layout.origins[static_cast<size_t>(i)], kSweepRadius,
                                    layout.directions[static_cast<size_t>(i)], hits, kSweepLength);
        std::vector<int> s;
        for (const auto& h : hits) s.push_back(e.index.at(h.collider));
        sets.push_back(s);
    }
    return sets;
}

size_t Count(const HitSets& sets) {
    size_t n = 0;
    for (const auto& s : sets) n += s.size();
    return n;
}

// Every sweep of the layout straight on Bullet, with the hits folded into a sum the compiler
// cannot drop.
double SweepAllRaw(RawSweeps& raw, const SweepLayout& layout, std::vector<RawHit>& hits) {
    double sum = 0;
    for (int i = 0; i < kSweeps; ++i) {
        raw.Sweep(layout.origins[static_cast<size_t>(i)], layout.directions[static_cast<size_t>(i)], hits);
        // A hit at fraction 0.4 on box 12 adds 0.4 * 0.5 + 12 = 12.2.
        for (const auto& h : hits) sum += h.fraction * kSweepLength + h.object->getUserIndex();
    }
    return sum;
}

void BM_SphereSweeps_RawBullet(benchmark::State& state) {
    SweepLayout layout;
    RawSweeps raw(layout);
    std::vector<RawHit> hits;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SweepAllRaw(raw, layout, hits));
    }
    state.counters["hits"] = static_cast<double>(Count(RawHitSets(raw, layout)));
}

void BM_SphereSweeps_Engine(benchmark::State& state) {
    const bool allocating = state.range(0) != 0;
    SweepLayout layout;
    RawSweeps raw(layout);
    EngineSweeps engine(layout);
    HitSets expected = RawHitSets(raw, layout);
    HitSets got = EngineHitSets(engine, layout);
    // The comparison covers order as well as content: {3, 7} and {7, 3} differ. It runs once
    // before timing, so a mismatch ends the benchmark without a measurement.
    if (got != expected) {
        state.SkipWithError(("hits differ: engine " + std::to_string(Count(got)) + ", Bullet " +
                             std::to_string(Count(expected)))
                                .c_str());
        return;
    }
    std::vector<RaycastHit> hits;
    std::vector<RawHit> rawHits;
    double rawTime = 0, engineTime = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        double sum = 0;
        for (int i = 0; i < kSweeps; ++i) {
            const Vector3 o = layout.origins[static_cast<size_t>(i)],
                          d = layout.directions[static_cast<size_t>(i)];
            // With 1 each call returns a list of its own; with 0 the sweeps share the one vector
            // declared outside the loop.
            if (allocating) {
                for (const auto& h : Physics::SphereCastAll(o, kSweepRadius, d, kSweepLength))
                    sum += h.distance + h.collider->gameObject().layer();
            } else {
                Physics::SphereCastNonAlloc(o, kSweepRadius, d, hits, kSweepLength);
                for (const auto& h : hits) sum += h.distance + h.collider->gameObject().layer();
            }
        }
        benchmark::DoNotOptimize(sum);
        auto t1 = Clock::now();
        engineTime += Seconds(t0, t1);
        state.PauseTiming();
        // The baseline in between, timed alike, for the ratio.
        auto r0 = Clock::now();
        benchmark::DoNotOptimize(SweepAllRaw(raw, layout, rawHits));
        rawTime += Seconds(r0, Clock::now());
        state.ResumeTiming();
    }
    state.counters["hits"] = static_cast<double>(Count(got));
    state.counters["vs_raw"] = rawTime > 0 ? engineTime / rawTime : 0;
}

BENCHMARK(BM_SphereSweeps_RawBullet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SphereSweeps_Engine)->Arg(0)->Arg(1)->ArgName("allocating")->Unit(benchmark::kMicrosecond);

} // namespace bench_physics
