/*
 * Compares the frame time of homing, bouncing projectiles in the engine with the same flights
 * computed directly on a Bullet collision world. Layout gives both ranges the same boxes, and both
 * launch from the same point with the same speed and evenly spread yaws, so a change to one range
 * has to be made in the other as well. Each iteration builds its ranges afresh, runs a short
 * warm-up and then times a fixed number of frames. The engine benchmark also times a raw range
 * with its own clock, which gives the ratio it reports.
 */
#include <benchmark/benchmark.h>

#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/PhysicsArena.h"
#include "engine/core/Random.h"
#include "game/GameTypes.h"
#include "game/weapons/TweProjectileControl.h"
#include "game/weapons/TweWeapon.h"

// Projectiles in a walled range with targets: each frame every one sweeps its travel, homes on a
// target and bounces off the walls. The same flights run straight on Bullet beside it, the
// kinematics written as a plain loop; "vs_raw" is the engine's frame time over that.
namespace bench_weapons {

using namespace engine;
using bench_physics::Clock;
using bench_physics::kDt;
using bench_physics::RawHit;
using bench_physics::Seconds;

constexpr int kWarmUp = 5;
constexpr int kFrames = 120;
constexpr float kHalf = 30, kRadius = 0.2f, kSpeed = 12, kHoming = 1;
constexpr int kTargets = 36;

struct Box {
    Vector3 center, size;
    bool wall;
};

// The walls stand at 30 on each side and overlap at the corners, so the range is closed. The
// targets form a six by six grid with steps of 8 from -20 to 20: i = 8 lies at x = -4, z = -12,
// and the last, i = 35, at x = 20, z = 20. The launch point at x = 0, z = 2 is clear of them all.
std::vector<Box> Layout() {
    std::vector<Box> boxes = {{{-kHalf, 1, 0}, {1, 4, 2 * kHalf}, true},
                              {{kHalf, 1, 0}, {1, 4, 2 * kHalf}, true},
                              {{0, 1, -kHalf}, {2 * kHalf, 4, 1}, true},
                              {{0, 1, kHalf}, {2 * kHalf, 4, 1}, true}};
    for (int i = 0; i < kTargets; ++i) {
        const float x = -20 + 8 * static_cast<float>(i % 6), z = -20 + 8 * static_cast<float>(i / 6);
        boxes.push_back({{x, 1, z}, {1, 2, 1}, false});
    }
    return boxes;
}

// Launch yaws spread evenly over the full turn, as the weapon's even spread puts them.
float Yaw(int i, int n) {
    // Runs from -180 to 180 with both ends included, so the first and last shot share a heading;
    // 50 shots are about 7.35 degrees apart. n has to be at least 2, as the divisor is n - 1.
    return 360.0f * (static_cast<float>(i) / static_cast<float>(n - 1) - 0.5f);
}

struct EngineRange {
    test::TestWorld tw{kDt};
    std::shared_ptr<game::TweWeapon> weapon = std::make_shared<game::TweWeapon>();
    explicit EngineRange(int projectiles) {
        game::RegisterGameTypes();
        // GameObject::Create takes no world and uses the current one.
        tw.world().MakeCurrent();
        for (const Box& b : Layout()) {
            GameObject* go = GameObject::Create(b.wall ? "Wall" : "Target");
            go->tag = b.wall ? "Wall" : "Target";
            go->transform().SetPosition(b.center);
            go->AddComponent<BoxCollider>()->size = b.size;
        }
        tw.Step();
        game::TweWeapon& w = *weapon;
        w.bullets = projectiles;
        // As many pooled projectiles as shots, so that the one FireWeapon call can launch them
        // all.
        w.poolSize = projectiles;
        w.evenInnacuracy = true;
        w.innacuracy = {0, 360, 0};
        w.initalForwardSpeed = kSpeed;
        // The huge lifetime and bounce count keep every shot flying through all the frames, which
        // the Flying() check after the timing demands.
        w.lifetime = 1e9f;
        w.hitboxRadius = kRadius;
        w.bounce = true;
        w.bounces = INT_MAX;
        w.bounceTags = {"Wall"};
        w.homing = true;
        w.homingTags = {"Target"};
        // Far more than the range's diagonal of about 85, so distance rules out no target.
        w.homingCheckInitialRange = 1000;
        w.homingSpeed = kHoming;
        // Keeps the homing strength constant, as the raw loop has it.
        w.homingAcceleration = 0;
        w.CreatePool();
        GameObject* gun = GameObject::Create("Gun");
        gun->transform().SetPosition({0, 1, 2});
        w.FireWeapon(gun->transform());
    }
    // Pooled projectiles exist as components whether they fly or not, so the alive flag is counted
    // and not the objects.
    int Flying() const {
        int n = 0;
        for (auto* p : FindObjectsOfType<game::TweProjectileControl>()) n += p->alive ? 1 : 0;
        return n;
    }
};

struct RawRange {
    struct Shot {
        Vector3 position;
        Quaternion rotation;
        float speed = kSpeed;
    };
    // The order of these members matters: each is built from those above it and destroyed before
    // them. The shapes likewise outlive the objects declared after them.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    std::unique_ptr<btCollisionWorld> world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    btSphereShape sphere{kRadius};
    std::vector<Shot> shots;
    std::vector<RawHit> hits;
    // One fixed target shared by all shots; with this layout it ends up at (20, 1, 20).
    Vector3 target;

    explicit RawRange(int projectiles) {
        world = std::make_unique<btCollisionWorld>(&dispatcher, &broadphase, &config);
        for (const Box& b : Layout()) {
            auto o = bench_physics::RawStaticBox(b.center, Quaternion::identity(), b.size, shapes);
            // Stands in for the engine's tags: Frame bounces only off objects with index 1, and
            // shots pass through the targets.
            o->setUserIndex(b.wall ? 1 : 0);
            world->addCollisionObject(o.get());
            objects.push_back(std::move(o));
            if (!b.wall) target = b.center; // the last target found, as the weapon's search keeps
        }
        for (int i = 0; i < projectiles; ++i)
            shots.push_back({{0, 1, 2}, Quaternion::Euler(0, Yaw(i, projectiles), 0)});
    }
    // The objects are destroyed before the world, which holds plain pointers to them, so they have
    // to be taken out of it first.
    ~RawRange() {
        for (auto& o : objects) world->removeCollisionObject(o.get());
    }
    // Moves each shot along its old heading and stores the new rotation last, so steering takes
    // effect in the following frame. A bounce splits the travel: the shot is put at the wall and
    // the rest of its length is swept again in the reflected direction, until a sweep meets no
    // wall or no length is left.
    void Frame() {
        for (Shot& s : shots) {
            const Vector3 forward = s.rotation * Vector3::forward();
            Vector3 future = s.position + forward * (s.speed * kDt);
            Quaternion turn = Quaternion::Euler(s.rotation.eulerAngles());
            const Vector3 to = target - s.position;
            // A shot exactly on the target has no direction to look in, so it keeps its rotation.
            if (to != Vector3::zero())
                turn = Quaternion::Slerp(turn, Quaternion::LookRotation(to), std::min(1.0f, kDt * kHoming));
            float left = Vector3::Distance(s.position, future);
            Vector3 dir = forward;
            bool bounced = true;
            while (left > 0 && bounced) {
                bounced = false;
                bench_physics::RawSphereSweep(*world, sphere, s.position, dir, left, hits);
                for (const RawHit& h : hits) {
                    // After a bounce the sphere still touches the wall it left, and a hit at
                    // fraction 0 would take nothing off the remaining length, so accepting it
                    // could keep the loop going forever.
                    if (h.object->getUserIndex() != 1 || h.fraction <= 0) continue;
                    const Vector3 n = FromBullet(h.normal);
                    // The hit point lies on the wall's surface; the sphere's centre is one radius
                    // away from it along the normal.
                    s.position = FromBullet(h.point) + n * kRadius;
                    const Vector3 reflected = Vector3::Reflect(dir, n);
                    // Replaces the homing turn computed above, so a shot that bounces does not
                    // steer in that frame.
                    turn = Quaternion::FromToRotation(dir, reflected) * s.rotation;
                    dir = reflected;
                    // The fraction refers to the length just swept: with 0.24 left and a hit at
                    // 0.25, 0.06 is used up and 0.18 remains for the next sweep.
                    left -= h.fraction * left;
                    future = s.position + dir * left;
                    bounced = true;
                    // The direction has changed, so the remaining hits no longer apply and a new
                    // sweep is needed.
                    break;
                }
            }
            s.position = future;
            s.rotation = turn;
        }
    }
};

void BM_Projectiles_RawBullet(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto raw = std::make_unique<RawRange>(n);
        for (int i = 0; i < kWarmUp; ++i) raw->Frame();
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) raw->Frame();
        state.PauseTiming();
        // Uses a result of the flights, so that the compiler cannot discard the work.
        benchmark::DoNotOptimize(raw->shots.front().position);
        raw.reset();
        state.ResumeTiming();
    }
    // An item is one projectile moved for one frame: 50 projectiles make 6000 items per iteration.
    state.SetItemsProcessed(state.iterations() * kFrames * n);
}

void BM_Projectiles_Engine(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    double rawTime = 0, engineTime = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            // Runs while the benchmark's timer is paused, so these frames count only towards
            // vs_raw. The scope ends the raw range before the engine's is built.
            RawRange raw(n);
            for (int i = 0; i < kWarmUp; ++i) raw.Frame();
            auto t0 = Clock::now();
            for (int i = 0; i < kFrames; ++i) raw.Frame();
            rawTime += Seconds(t0, Clock::now());
        }
        auto range = std::make_unique<EngineRange>(n);
        range->tw.Step(kWarmUp);
        state.ResumeTiming();
        auto t0 = Clock::now();
        range->tw.Step(kFrames);
        engineTime += Seconds(t0, Clock::now());
        state.PauseTiming();
        // A projectile that ended early would have made the later frames cheaper and the ratio too
        // good, so the run fails instead.
        if (range->Flying() != n) {
            state.SkipWithError("projectiles ended while the frames were timed");
            break;
        }
        if (!range->tw.log().entries.empty()) {
            state.SkipWithError(("the world logged: " + range->tw.log().Text()).c_str());
            break;
        }
        range.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFrames * n);
    // Divides the sums over all iterations, not the ratios of single ones; 3 means that the engine
    // took three times as long as the raw loop.
    state.counters["vs_raw"] = rawTime > 0 ? engineTime / rawTime : 0;
}

BENCHMARK(BM_Projectiles_RawBullet)
    ->Arg(50)
    ->Arg(500)
    ->Arg(2000)
    ->ArgName("projectiles")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Projectiles_Engine)
    ->Arg(50)
    ->Arg(500)
    ->Arg(2000)
    ->ArgName("projectiles")
    ->Unit(benchmark::kMillisecond);

} // namespace bench_weapons
