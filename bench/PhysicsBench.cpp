#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"

// Each scene runs twice: through the engine, and written directly against Bullet with the same
// objects, settings and order, so that both do the same work (checked: same awake bodies, same hits).
namespace bench_physics {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr float kDt = 0.02f;
constexpr int kSteps = 600;
// Drag lets spheres that roll away settle and fall asleep, so that the count of awake bodies says
// something; the raw world turns it into Bullet damping the way the engine does.
constexpr float kDrag = 0.1f, kAngularDrag = 0.5f;
btScalar Damping(float drag) {
    return std::clamp<btScalar>(1 - std::pow(1 / (1 + drag * kDt), 1 / kDt), 0, 1);
}

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Small deterministic numbers for jitter and placement.
struct Lcg {
    uint32_t s;
    float Next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

// --- The arena: dynamic spheres on a walled floor, two kinematic capsules going round ---------

struct ArenaLayout {
    struct Box {
        Vector3 center, size;
        bool trigger;
    };
    std::vector<Box> boxes;
    std::vector<Vector3> spheres;
    ArenaLayout(int n) {
        boxes.push_back({{0, -0.5f, 0}, {30, 1, 30}, false});
        boxes.push_back({{15.5f, 1, 0}, {1, 2, 32}, false});
        boxes.push_back({{-15.5f, 1, 0}, {1, 2, 32}, false});
        boxes.push_back({{0, 1, 15.5f}, {32, 2, 1}, false});
        boxes.push_back({{0, 1, -15.5f}, {32, 2, 1}, false});
        boxes.push_back({{0, 1, 0}, {4, 2, 4}, true});
        // A fence keeps the pile from the spheres resting in the corridor along the walls.
        boxes.push_back({{9.5f, 1.5f, 0}, {1, 3, 20}, false});
        boxes.push_back({{-9.5f, 1.5f, 0}, {1, 3, 20}, false});
        boxes.push_back({{0, 1.5f, 9.5f}, {18, 3, 1}, false});
        boxes.push_back({{0, 1.5f, -9.5f}, {18, 3, 1}, false});
        // Three quarters in a pile the capsules plough through, a quarter in the corridor along
        // the walls where they come to rest and fall asleep.
        Lcg r{12345};
        const int ring = n / 4, pile = n - ring;
        for (int i = 0; i < pile; ++i) {
            int layer = i / 100, k = i % 100;
            spheres.push_back({-5.4f + 1.2f * (k % 10) + r.Range(-0.1f, 0.1f), 0.6f + 1.2f * layer,
                               -5.4f + 1.2f * (k / 10) + r.Range(-0.1f, 0.1f)});
        }
        for (int i = 0; i < ring; ++i) {
            int side = i % 4, row = (i / 4) % 2, k = i / 8, perRow = (ring + 7) / 8;
            float along = -13 + 26 * (static_cast<float>(k) + 0.5f) / static_cast<float>(perRow);
            float across = row ? 13.5f : 11.5f;
            Vector3 p = side < 2 ? Vector3{side ? -across : across, 0.6f, along}
                                 : Vector3{along, 0.6f, side == 3 ? -across : across};
            spheres.push_back(p);
        }
    }
    static Vector3 CapsuleAt(int which, int step) {
        float a = (which ? 3.14159265f : 0.0f) + 1.0f * kDt * static_cast<float>(step);
        return {5 * std::cos(a), 1, 5 * std::sin(a)};
    }
};

// What the engine's filter does, so that the raw world looks at the same pairs in the same order.
struct RawFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        int r = o0->getUserIndex2() | o1->getUserIndex2();
        if (r & kRoleTrigger) return (r & kRoleHasBody) != 0;
        return (r & kRoleDynamic) != 0;
    }
};

struct RawArena {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    RawFilter filter;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btRigidBody* capsules[2] = {nullptr, nullptr};

    explicit RawArena(const ArenaLayout& layout) {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
        world->setGravity(btVector3(0, -9.81f, 0));
        world->setForceUpdateAllAabbs(false);
        for (const auto& b : layout.boxes) {
            btVector3 half = ToBullet(b.size * 0.5f);
            auto box = std::make_unique<btBoxShape>(half);
            box->setMargin(std::min(0.04f, std::min({half.x(), half.y(), half.z()}) * 0.2f));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(box.get());
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 (b.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
            o->setUserIndex2(b.trigger ? kRoleTrigger : 0);
            o->forceActivationState(ISLAND_SLEEPING);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(b.center)));
            world->addCollisionObject(o.get(), 1, -1);
            shapes.push_back(std::move(box));
            statics.push_back(std::move(o));
        }
        for (const auto& p : layout.spheres) {
            auto sphere = std::make_unique<btSphereShape>(0.5f);
            btVector3 inertia;
            sphere->calculateLocalInertia(1, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, sphere.get(), inertia);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), ToBullet(p));
            auto rb = std::make_unique<btRigidBody>(info);
            rb->setSleepingThresholds(0.1f, 0.1f);
            rb->setDamping(Damping(kDrag), Damping(kAngularDrag));
            rb->setUserIndex2(kRoleHasBody | kRoleDynamic);
            world->addRigidBody(rb.get(), 1, -1);
            shapes.push_back(std::move(sphere));
            bodies.push_back(std::move(rb));
        }
        for (int c = 0; c < 2; ++c) {
            auto capsule = std::make_unique<btCapsuleShape>(0.5f, 1.0f);
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, capsule.get(), btVector3(0, 0, 0));
            Vector3 p = ArenaLayout::CapsuleAt(c, 0);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), ToBullet(p));
            auto rb = std::make_unique<btRigidBody>(info);
            rb->setSleepingThresholds(0.1f, 0.1f);
            rb->setCollisionFlags((rb->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
            rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb->setGravity(btVector3(0, 0, 0));
            rb->setUserIndex2(kRoleHasBody);
            world->addRigidBody(rb.get(), 1, -1);
            rb->forceActivationState(DISABLE_DEACTIVATION);
            capsules[c] = rb.get();
            shapes.push_back(std::move(capsule));
            bodies.push_back(std::move(rb));
        }
    }
    ~RawArena() {
        for (auto& b : bodies) world->removeRigidBody(b.get());
        for (auto& o : statics) world->removeCollisionObject(o.get());
    }
    void Step(int step) {
        for (int c = 0; c < 2; ++c) {
            Vector3 p = ArenaLayout::CapsuleAt(c, step);
            btTransform t = capsules[c]->getWorldTransform();
            t.setOrigin(ToBullet(p));
            capsules[c]->setWorldTransform(t);
        }
        world->stepSimulation(kDt, 0, kDt);
    }
    int Awake() const {
        int n = 0;
        for (const auto& b : bodies)
            if (!b->isKinematicObject() && b->isActive()) ++n;
        return n;
    }
    // Where every sphere ended, to the last bit.
    double Checksum() const {
        double sum = 0;
        for (const auto& b : bodies) {
            const btVector3& p = b->getWorldTransform().getOrigin();
            sum += p.x() + 3.0 * p.y() + 7.0 * p.z();
        }
        return sum;
    }
};

int64_t gEvents = 0;

// Hears every collision and trigger event, as a game's components would.
struct Listener : Component {
    void OnCollisionEnter(const Collision& c) override { gEvents += c.contactCount(); }
    void OnCollisionStay(const Collision& c) override { gEvents += c.contactCount(); }
    void OnCollisionExit(const Collision&) override { ++gEvents; }
    void OnTriggerEnter(Collider&) override { ++gEvents; }
    void OnTriggerStay(Collider&) override { ++gEvents; }
    void OnTriggerExit(Collider&) override { ++gEvents; }
};

struct Circler : Component {
    int which = 0;
    int step = 0;
    void FixedUpdate() override {
        Vector3 p = ArenaLayout::CapsuleAt(which, ++step);
        GetComponent<Rigidbody>()->MovePosition(p);
    }
};

struct EngineArena {
    test::TestWorld tw{kDt};
    explicit EngineArena(const ArenaLayout& layout, bool listen = true) {
        for (const auto& b : layout.boxes) {
            GameObject* go = GameObject::Create(b.trigger ? "Zone" : "Wall");
            go->transform().SetPosition(b.center);
            auto* box = go->AddComponent<BoxCollider>();
            box->size = b.size;
            box->isTrigger = b.trigger;
            if (b.trigger && listen) go->AddComponent<Listener>();
        }
        for (const auto& p : layout.spheres) {
            GameObject* go = GameObject::Create("Ball");
            go->transform().SetPosition(p);
            go->AddComponent<SphereCollider>();
            auto* rb = go->AddComponent<Rigidbody>();
            rb->drag = kDrag;
            rb->angularDrag = kAngularDrag;
            if (listen) go->AddComponent<Listener>();
        }
        for (int c = 0; c < 2; ++c) {
            GameObject* go = GameObject::Create("Rival");
            go->transform().SetPosition(ArenaLayout::CapsuleAt(c, 0));
            go->AddComponent<CapsuleCollider>();
            go->AddComponent<Rigidbody>()->isKinematic = true;
            go->AddComponent<Circler>()->which = c;
        }
    }
    void Step() { tw.Step(); }
    int Awake() { return PhysicsWorld::For(tw.world()).scene().awakeBodyCount(); }
    double Checksum() {
        double sum = 0;
        for (const auto& go : tw.world().objects())
            if (go->GetComponent<Rigidbody>()) {
                Vector3 p = go->transform().position();
                sum += p.x + 3.0 * p.y + 7.0 * p.z;
            }
        return sum;
    }
};

void BM_Arena_RawBullet(benchmark::State& state) {
    ArenaLayout layout(static_cast<int>(state.range(0)));
    int awake = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto raw = std::make_unique<RawArena>(layout);
        raw->Step(1); // the first step finds every pair; the engine's is not timed either
        state.ResumeTiming();
        for (int i = 2; i <= kSteps; ++i) raw->Step(i);
        state.PauseTiming();
        awake = raw->Awake();
        raw.reset();
        state.ResumeTiming();
    }
    state.counters["awake"] = awake;
}

void BM_Arena_Engine(benchmark::State& state) {
    ArenaLayout layout(static_cast<int>(state.range(0)));
    double rawTime = 0, engineTime = 0;
    int awake = 0, rawAwake = 0;
    double rawChecksum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The same scene straight on Bullet, timed the same way, for the ratio and the check.
        {
            RawArena raw(layout);
            raw.Step(1);
            auto t0 = Clock::now();
            for (int i = 2; i <= kSteps; ++i) raw.Step(i);
            rawTime += Seconds(t0, Clock::now());
            rawAwake = raw.Awake();
            rawChecksum = raw.Checksum();
        }
        auto arena = std::make_unique<EngineArena>(layout, state.range(1) != 0);
        arena->tw.world().MakeCurrent();
        arena->Step(); // step 1: the scene goes into the physics world and finds its pairs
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
            Vector3 h = b.size * 0.5f + Vector3::one() * (kSweepRadius + 0.01f);
            if (std::fabs(local.x) < h.x && std::fabs(local.y) < h.y && std::fabs(local.z) < h.z) return true;
        }
        return false;
    }
};

struct RawSweeps {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    btSphereShape sphere{kSweepRadius};

    struct Hit {
        const btCollisionObject* object;
        btScalar fraction;
        btVector3 normal, point;
    };
    struct Collect : btCollisionWorld::ConvexResultCallback {
        std::vector<Hit>& hits;
        explicit Collect(std::vector<Hit>& h) : hits(h) {}
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
            hits.push_back({r.m_hitCollisionObject, r.m_hitFraction, r.m_hitNormalLocal, r.m_hitPointLocal});
            return m_closestHitFraction;
        }
    };

    explicit RawSweeps(const SweepLayout& layout) {
        world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
        world->setForceUpdateAllAabbs(false);
        int index = 0;
        for (const auto& b : layout.boxes) {
            btVector3 half = ToBullet(b.size * 0.5f);
            auto box = std::make_unique<btBoxShape>(half);
            box->setMargin(std::min(0.04f, std::min({half.x(), half.y(), half.z()}) * 0.2f));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(box.get());
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            o->setUserIndex(index++);
            o->setWorldTransform(ToBullet(b.center, Quaternion::Euler(0, b.yaw, 0)));
            world->addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                      btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            shapes.push_back(std::move(box));
            objects.push_back(std::move(o));
        }
    }
    ~RawSweeps() {
        for (auto& o : objects) world->removeCollisionObject(o.get());
    }
    // One sweep: every hit, sorted nearest first.
    void Sweep(Vector3 o, Vector3 d, std::vector<Hit>& hits) {
        hits.clear();
        Collect cb(hits);
        btVector3 from = ToBullet(o), dir = ToBullet(d);
        btTransform start(btQuaternion::getIdentity(), from),
            end(btQuaternion::getIdentity(), from + dir * kSweepLength);
        world->convexSweepTest(&sphere, start, end, cb, 0);
        std::sort(hits.begin(), hits.end(),
                  [](const Hit& a, const Hit& b) { return a.fraction < b.fraction; });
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
        tw.Step();
    }
};

// Per sweep, the boxes it hit in order: what both sides must agree on.
using HitSets = std::vector<std::vector<int>>;

HitSets RawHitSets(RawSweeps& raw, const SweepLayout& layout) {
    HitSets sets;
    std::vector<RawSweeps::Hit> hits;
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
double SweepAllRaw(RawSweeps& raw, const SweepLayout& layout, std::vector<RawSweeps::Hit>& hits) {
    double sum = 0;
    for (int i = 0; i < kSweeps; ++i) {
        raw.Sweep(layout.origins[static_cast<size_t>(i)], layout.directions[static_cast<size_t>(i)], hits);
        for (const auto& h : hits) sum += h.fraction * kSweepLength + h.object->getUserIndex();
    }
    return sum;
}

void BM_SphereSweeps_RawBullet(benchmark::State& state) {
    SweepLayout layout;
    RawSweeps raw(layout);
    std::vector<RawSweeps::Hit> hits;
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
    if (got != expected) {
        state.SkipWithError(("hits differ: engine " + std::to_string(Count(got)) + ", Bullet " +
                             std::to_string(Count(expected)))
                                .c_str());
        return;
    }
    std::vector<RaycastHit> hits;
    std::vector<RawSweeps::Hit> rawHits;
    double rawTime = 0, engineTime = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        double sum = 0;
        for (int i = 0; i < kSweeps; ++i) {
            const Vector3 o = layout.origins[static_cast<size_t>(i)],
                          d = layout.directions[static_cast<size_t>(i)];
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
