/*
 * Times 300 frames of a bomb court built twice, once from engine objects with the game's
 * components and once from plain Bullet bodies. A Layout computed from the bomb count feeds both
 * arenas, so walls, contestants and bombs start in the same places. Each iteration builds a fresh
 * arena, warms it up untimed and then runs the timed stretch. The engine benchmark also runs a raw
 * arena of its own while the timer is paused, to get the time it divides by. BombSpawner's list
 * and count are static, so they outlive an arena and have to be set again for the next.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/PhysicsArena.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/packages/Ease.h"
#include "game/arena/Bomb.h"
#include "game/arena/BombCollisionDetection.h"
#include "game/arena/BombSpawner.h"
#include "game/arena/Player.h"
#include "game/arena/Rival.h"
#include "game/arena/SpeedUpBoost.h"
#include "game/level/GameManager.h"

// A frame of the bomb arena: bombs growing on both courts, the player, the rival running its
// decision loop on its court's navigation mesh, and a boost. The same bodies run straight on
// Bullet beside it, with the game's per-bomb work (fuse, growth, court, the rival's nearest-bomb
// scan) written as a plain loop; "vs_raw" is the engine's frame time over that.
namespace bench_arena {

using namespace engine;
using bench_physics::Clock;
using bench_physics::kDt;
using bench_physics::Seconds;
using namespace game;

constexpr int kWarmUp = 5;
constexpr int kFrames = 300;
// Also the divisor of the growth ratio in RawArena::Frame, so a shorter fuse makes the raw bombs
// grow faster.
constexpr float kFuse = 1000; // no bomb goes off while the frames are timed
constexpr float kGrownSize = 1.8f;
constexpr int kBoundary = 11, kPlayerLayer = 8, kRivalLayer = 17, kBombLayer = 19;

// The arena grows with the number of bombs so that they rest side by side, half on each court.
struct Layout {
    int bombs;
    float halfWidth, halfLength;
    std::vector<Vector3> places;

    // For 20 bombs there are ceil(sqrt(10)) = 4 columns and (20 + 3) / 4 = 5 rows, so halfWidth is
    // 6 and halfLength 9.25. n must be at least 1, since 0 would leave zero columns to divide by.
    explicit Layout(int n) : bombs(n) {
        const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n) / 2)));
        const int rows = (n + columns - 1) / columns;
        halfWidth = 1.25f * static_cast<float>(columns) + 1;
        halfLength = 1.25f * static_cast<float>(rows) + 3;
        // The seed is fixed, so a given bomb count yields the same places on each run and results
        // stay comparable.
        bench_physics::Lcg r{77};
        for (int i = 0; i < n; ++i) {
            float x = -halfWidth + 2 + 2.5f * static_cast<float>(i % columns) + r.Range(-0.2f, 0.2f);
            float z = -halfLength + 2 + 2.5f * static_cast<float>(i / columns) + r.Range(-0.2f, 0.2f);
            // Off the centre line, where the contestants stand.
            if (std::abs(z) < 1.5f) z += z < 0 ? -1.5f : 1.5f;
            places.push_back({x, 0.5f, z});
        }
    }
    struct Box {
        Vector3 center, size;
    };
    // The first box is the floor, with its top at y = 0, where a bomb of radius 0.5 placed at y =
    // 0.5 just touches it. The other four are walls whose inner faces lie at the half extents.
    std::vector<Box> Walls() const {
        return {{{0, -0.5f, 0}, {2 * halfWidth, 1, 2 * halfLength}},
                {{-halfWidth - 0.5f, 1, 0}, {1, 3, 2 * halfLength}},
                {{halfWidth + 0.5f, 1, 0}, {1, 3, 2 * halfLength}},
                {{0, 1, -halfLength - 0.5f}, {2 * halfWidth, 3, 1}},
                {{0, 1, halfLength + 0.5f}, {2 * halfWidth, 3, 1}}};
    }
    static Vector3 PlayerAt() { return {0, 0, -1}; }
    static Vector3 RivalAt() { return {0, 0, 1}; }
    Vector3 BoostAt() const { return {halfWidth / 2, 1, halfLength / 2}; }
};

// The capsule is 1.8 high and centred at 0.9, so its lowest point is the object's origin and a
// contestant placed at y = 0 stands on the floor. Being kinematic, it is not pushed by the bombs.
GameObject* Contestant(const char* name, int layer, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform().SetPosition(at);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->center = {0, 0.9f, 0};
    capsule->radius = 0.5f;
    capsule->height = 1.8f;
    return go;
}

struct EngineArena {
    test::TestWorld tw{kDt};

    explicit EngineArena(const Layout& layout) {
        // GameObject::Create takes no world, so this has to come before the first object is made.
        tw.world().MakeCurrent();
        // The match runs: the game manager's state starts as GAME; its level start is not needed.
        GameObject::Create("GameManager")->AddComponent<GameManager>()->SetEnabled(false);
        for (const auto& w : layout.Walls()) {
            GameObject* go = GameObject::Create("Boundary");
            go->SetLayer(kBoundary);
            go->transform().SetPosition(w.center);
            go->AddComponent<BoxCollider>()->size = w.size;
        }
        auto* court = GameObject::Create("RivalCourt")->AddComponent<NavMeshSurface>();
        NavMeshBox ground;
        // Spans z from 0 to halfLength with its top at y = 0, so the mesh covers the rival's half
        // and not the player's.
        ground.center = {0, -0.5f, layout.halfLength / 2};
        ground.size = {2 * layout.halfWidth, 1, layout.halfLength};
        court->boxes.push_back(ground);

        Contestant("Player", kPlayerLayer, Layout::PlayerAt())->AddComponent<BombArena::Player>();
        GameObject* rival = Contestant("Rival", kRivalLayer, Layout::RivalAt());
        auto* agent = rival->AddComponent<NavMeshAgent>();
        agent->acceleration = 20;
        rival->AddComponent<BombArena::Rival>();

        GameObject* boost = GameObject::Create("Boost");
        boost->transform().SetPosition(layout.BoostAt());
        boost->AddComponent<BoxCollider>()->isTrigger = true;
        boost->AddComponent<BombArena::SpeedUpBoost>();

        Transform* spawner = &GameObject::Create("BombSpawner")->transform();
        // Drops what an earlier arena left in the static list, including one whose benchmark loop
        // ended early on an error.
        BombSpawner::Bombs.clear();
        for (const Vector3& p : layout.places) {
            GameObject* go = GameObject::Create("Bomb");
            go->transform().SetParent(spawner, false);
            go->SetLayer(kBombLayer);
            go->transform().SetLocalPosition(p);
            auto* rb = go->AddComponent<Rigidbody>();
            rb->mass = 10;
            rb->drag = 0.5f;
            rb->angularDrag = 0.5f;
            auto* body = go->AddComponent<SphereCollider>();
            body->radius = 0.5f;
            // The second sphere is a wider trigger around the solid one; RawArena models the pair
            // as a body and a separate collision object.
            auto* reach = go->AddComponent<SphereCollider>();
            reach->radius = 0.9f;
            reach->isTrigger = true;
            auto* bomb = go->AddComponent<BombArena::Bomb>();
            // Equal limits leave no spread in the countdown, so the bombs share one fuse length.
            bomb->explosionCountdownMin = bomb->explosionCountdownMax = kFuse;
            bomb->scaleUpMaxSize = kGrownSize;
            bomb->rb = rb;
            bomb->sphereCollider = body;
            go->AddComponent<BombArena::BombCollisionDetection>();
            BombSpawner::Bombs.emplace_back(bomb);
        }
        // Set by hand because the bombs are created here directly; the engine benchmark compares
        // it with the layout after timing.
        BombSpawner::CurrentBombCount = layout.bombs;
    }
};

// The engine's pair filter, and a body never meets the trigger it carries.
struct RawFilter : bench_physics::RawFilter {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // A bomb's body and its reach carry the same owner number in user index 3. Zero is exempt
        // from the test, which is why the numbering starts at 1.
        if (o0->getUserIndex3() != 0 && o0->getUserIndex3() == o1->getUserIndex3()) return false;
        return bench_physics::RawFilter::needBroadphaseCollision(p0, p1);
    }
};

struct RawArena {
    // The pointers do not own anything: the arena's shapes, objects and bodies vectors do, and
    // they must keep their elements for as long as Frame runs.
    struct RawBomb {
        btRigidBody* body;
        btSphereShape* shape;
        btCollisionObject* reach;
        btSphereShape* reachShape;
        float fuse = kFuse, elapsed = 0;
        bool rivalsCourt = false;
    };
    // Declared before the world that is given its address, so it is built first and destroyed
    // last.
    RawFilter filter;
    bench_physics::RawDynamicsWorld bullet{&filter};
    btDiscreteDynamicsWorld* world = &bullet.world;
    // Declared before objects and bodies, which point at these shapes; members are destroyed in
    // reverse order, so the shapes go after their users.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<RawBomb> bombs;
    btVector3 rival;
    int nearest = -1;

    explicit RawArena(const Layout& layout) {
        for (const auto& w : layout.Walls())
            Static(bench_physics::RawStaticBox(w.center, Quaternion::identity(), w.size, shapes), 0);
        auto boost = bench_physics::RawStaticBox(layout.BoostAt(), Quaternion::identity(), {1, 1, 1}, shapes);
        boost->setCollisionFlags(boost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        Static(std::move(boost), kRoleTrigger);
        for (Vector3 at : {Layout::PlayerAt(), Layout::RivalAt()}) {
            // Bullet's capsule height leaves out the caps: 0.8 + 2 * 0.5 gives the 1.8 of the
            // engine's collider. The shape is centred on the body, so the 0.9 offset goes into the
            // start transform instead.
            auto capsule = std::make_unique<btCapsuleShape>(0.5f, 0.8f);
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, capsule.get(), btVector3(0, 0, 0));
            info.m_startWorldTransform =
                btTransform(btQuaternion::getIdentity(), ToBullet(at + Vector3{0, 0.9f, 0}));
            auto rb = std::make_unique<btRigidBody>(info);
            rb->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            rb->setUserIndex2(kRoleHasBody);
            world->addRigidBody(rb.get(), 1, -1);
            rb->forceActivationState(DISABLE_DEACTIVATION);
            shapes.push_back(std::move(capsule));
            bodies.push_back(std::move(rb));
        }
        rival = ToBullet(Layout::RivalAt());
        int owner = 1;
        for (const Vector3& p : layout.places) {
            auto sphere = std::make_unique<btSphereShape>(0.5f);
            btVector3 inertia;
            // For a solid sphere this is 0.4 * 10 * 0.5 * 0.5 = 1 on each axis. A dynamic body
            // needs it passed in, as Bullet does not derive it from the shape.
            sphere->calculateLocalInertia(10, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(10, nullptr, sphere.get(), inertia);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), ToBullet(p));
            auto rb = std::make_unique<btRigidBody>(info);
            rb->setSleepingThresholds(0.1f, 0.1f);
            rb->setDamping(bench_physics::Damping(0.5f), bench_physics::Damping(0.5f));
            rb->setUserIndex2(kRoleHasBody | kRoleDynamic);
            rb->setUserIndex3(owner);
            world->addRigidBody(rb.get(), 1, -1);
            auto reachShape = std::make_unique<btSphereShape>(0.9f);
            // Not a rigid body, so the simulation never moves it; Frame has to carry it along with
            // its bomb.
            auto reach = std::make_unique<btCollisionObject>();
            reach->setCollisionShape(reachShape.get());
            reach->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
            reach->setWorldTransform(info.m_startWorldTransform);
            reach->setUserIndex2(kRoleTrigger | kRoleHasBody);
            // Incremented only here, after the body has taken the same number, so the two match
            // and the next bomb gets a new one.
            reach->setUserIndex3(owner++);
            reach->forceActivationState(DISABLE_DEACTIVATION);
            world->addCollisionObject(reach.get(), 1, -1);
            // The raw pointers are taken before the moves below, which leave the local unique_ptrs
            // null. The objects themselves stay where they are.
            bombs.push_back({rb.get(), sphere.get(), reach.get(), reachShape.get()});
            shapes.push_back(std::move(sphere));
            shapes.push_back(std::move(reachShape));
            bodies.push_back(std::move(rb));
            objects.push_back(std::move(reach));
        }
    }
    // The world is declared before the vectors and so outlives them. Without these removals it
    // would still hold pointers to freed objects while it is torn down.
    ~RawArena() {
        for (auto& b : bodies) world->removeRigidBody(b.get());
        for (auto& o : objects) world->removeCollisionObject(o.get());
    }
    void Static(std::unique_ptr<btCollisionObject> o, int role) {
        o->setUserIndex2(role);
        // Bullet skips a pair only when both sides are inactive, so a sleeping wall still meets
        // the bombs, which Frame keeps awake.
        o->forceActivationState(ISLAND_SLEEPING);
        world->addCollisionObject(o.get(), 1, -1);
        objects.push_back(std::move(o));
    }
    // The game's per-bomb work, then the physics step.
    void Frame() {
        float best = 0;
        nearest = -1;
        for (size_t i = 0; i < bombs.size(); ++i) {
            RawBomb& b = bombs[i];
            b.fuse -= kDt;
            b.elapsed += kDt;
            // Halfway through the fuse OutQuad gives 0.75, so s is 1 + 0.8 * 0.75 = 1.6 and the
            // two radii become 0.8 and 1.44.
            const float s = 1 + (kGrownSize - 1) * EvaluateEase(Ease::OutQuad, b.elapsed / kFuse);
            b.shape->setUnscaledRadius(0.5f * s);
            b.reachShape->setUnscaledRadius(0.9f * s);
            // Resets the body's idle time, so resting bombs do not fall asleep and drop out of the
            // measured work.
            b.body->activate(true);
            const btTransform& pose = b.body->getWorldTransform();
            b.reach->setWorldTransform(pose);
            // Must follow both the new radius and the new pose, because the broadphase box is
            // computed from the two together.
            world->updateSingleAabb(b.reach);
            b.rivalsCourt = pose.getOrigin().z() > 0;
            if (!b.rivalsCourt) continue;
            const float d = (pose.getOrigin() - rival).length2();
            // The first bomb on the court is taken without a comparison, so the initial best of 0
            // is never used. Squared distances keep the order without a root, and on a tie the
            // lower index stays.
            if (nearest < 0 || d < best) {
                best = d;
                nearest = static_cast<int>(i);
            }
        }
        // With zero substeps allowed, Bullet advances by exactly one step of the given length and
        // neither accumulates nor interpolates time.
        world->stepSimulation(kDt, 0, kDt);
    }
};

// One iteration is a whole run of kFrames frames, hence the item count at the end. The arena is
// rebuilt each time because fuses and growth would otherwise carry on from the previous run.
void BM_ArenaFrame_RawBullet(benchmark::State& state) {
    const Layout layout(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto raw = std::make_unique<RawArena>(layout);
        for (int i = 0; i < kWarmUp; ++i) raw->Frame();
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) raw->Frame();
        state.PauseTiming();
        benchmark::DoNotOptimize(raw->nearest);
        raw.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_ArenaFrame_Engine(benchmark::State& state) {
    const Layout layout(static_cast<int>(state.range(0)));
    double rawTime = 0, engineTime = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            // The inner scope destroys the raw arena before the engine's is built. Its time is
            // taken with Clock because the benchmark's own timer is paused here.
            RawArena raw(layout);
            for (int i = 0; i < kWarmUp; ++i) raw.Frame();
            auto t0 = Clock::now();
            for (int i = 0; i < kFrames; ++i) raw.Frame();
            rawTime += Seconds(t0, Clock::now());
        }
        auto arena = std::make_unique<EngineArena>(layout);
        arena->tw.Step(kWarmUp);
        state.ResumeTiming();
        auto t0 = Clock::now();
        arena->tw.Step(kFrames);
        engineTime += Seconds(t0, Clock::now());
        state.PauseTiming();
        // A bomb that exploded would leave less to simulate and make the time look better than it
        // is. SkipWithError does not leave the loop by itself, so the break is needed.
        if (BombSpawner::CurrentBombCount != layout.bombs) {
            state.SkipWithError("bombs went off while the frames were timed");
            break;
        }
        if (!arena->tw.log().entries.empty()) {
            state.SkipWithError(("the world logged: " + arena->tw.log().Text()).c_str());
            break;
        }
        arena.reset();
        BombSpawner::Bombs.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    // Both sums cover the same number of frames, so the frame count cancels out: 3 s against 2 s
    // gives 1.5. The guard covers a run that never got to time the raw arena.
    state.counters["vs_raw"] = rawTime > 0 ? engineTime / rawTime : 0;
}

BENCHMARK(BM_ArenaFrame_RawBullet)
    ->Arg(20)
    ->Arg(200)
    ->Arg(1000)
    ->ArgName("bombs")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArenaFrame_Engine)
    ->Arg(20)
    ->Arg(200)
    ->Arg(1000)
    ->ArgName("bombs")
    ->Unit(benchmark::kMillisecond);

} // namespace bench_arena
