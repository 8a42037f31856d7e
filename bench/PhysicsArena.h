#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"

// Scenes the physics benchmarks share, each built twice: through the engine, and directly on
// Bullet with the same objects, settings and order, so that both do the same work.
namespace bench_physics {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr float kDt = 0.02f;

inline double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Bullet's damping for an engine drag at the fixed step, as the engine turns one into the other.
inline btScalar Damping(float drag) {
    if (drag <= 0) return 0;
    return std::clamp<btScalar>(1 - std::pow(1 / (1 + drag * kDt), 1 / kDt), 0, 1);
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

// Dynamic spheres of radius 0.5 on a walled 30 x 30 floor, and kinematic capsules going round.
struct ArenaLayout {
    struct Box {
        Vector3 center, size;
        bool trigger;
    };
    std::vector<Box> boxes;
    std::vector<Vector3> spheres;
    std::vector<Vector3> velocities; // the spheres' at the start; none: at rest
    int rivals = 0;                  // capsules going round the middle
    float drag = 0, angularDrag = 0;

    ArenaLayout() {
        boxes.push_back({{0, -0.5f, 0}, {30, 1, 30}, false});
        boxes.push_back({{15.5f, 1, 0}, {1, 2, 32}, false});
        boxes.push_back({{-15.5f, 1, 0}, {1, 2, 32}, false});
        boxes.push_back({{0, 1, 15.5f}, {32, 2, 1}, false});
        boxes.push_back({{0, 1, -15.5f}, {32, 2, 1}, false});
    }

    // Three quarters of the spheres in a pile two capsules plough through, a quarter in the
    // corridor along the walls where they come to rest and fall asleep. Drag lets spheres that
    // roll away settle, so that the count of awake bodies says something.
    static ArenaLayout Pile(int n) {
        ArenaLayout a;
        a.rivals = 2;
        a.drag = 0.1f;
        a.angularDrag = 0.5f;
        a.boxes.push_back({{0, 1, 0}, {4, 2, 4}, true});
        // A fence keeps the pile from the spheres resting in the corridor.
        a.boxes.push_back({{9.5f, 1.5f, 0}, {1, 3, 20}, false});
        a.boxes.push_back({{-9.5f, 1.5f, 0}, {1, 3, 20}, false});
        a.boxes.push_back({{0, 1.5f, 9.5f}, {18, 3, 1}, false});
        a.boxes.push_back({{0, 1.5f, -9.5f}, {18, 3, 1}, false});
        Lcg r{12345};
        const int ring = n / 4, pile = n - ring;
        for (int i = 0; i < pile; ++i) {
            int layer = i / 100, k = i % 100;
            a.spheres.push_back({-5.4f + 1.2f * (k % 10) + r.Range(-0.1f, 0.1f), 0.6f + 1.2f * layer,
                                 -5.4f + 1.2f * (k / 10) + r.Range(-0.1f, 0.1f)});
        }
        for (int i = 0; i < ring; ++i) {
            int side = i % 4, row = (i / 4) % 2, k = i / 8, perRow = (ring + 7) / 8;
            float along = -13 + 26 * (static_cast<float>(k) + 0.5f) / static_cast<float>(perRow);
            float across = row ? 13.5f : 11.5f;
            Vector3 p = side < 2 ? Vector3{side ? -across : across, 0.6f, along}
                                 : Vector3{along, 0.6f, side == 3 ? -across : across};
            a.spheres.push_back(p);
        }
        return a;
    }

    // Spheres spread over the floor, each rolling off in its own direction at 2 to 5 m/s; without
    // drag they keep going, off the walls and each other, and none falls asleep.
    static ArenaLayout Rolling(int n) {
        ArenaLayout a;
        Lcg r{4242};
        const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        const float spacing = 26.0f / static_cast<float>(perRow);
        for (int i = 0; i < n; ++i) {
            float x = -13 + spacing * (static_cast<float>(i % perRow) + 0.5f);
            float z = -13 + spacing * (static_cast<float>(i / perRow) + 0.5f);
            a.spheres.push_back({x, 0.5f, z});
            float heading = r.Range(0, 6.2831853f), speed = r.Range(2, 5);
            a.velocities.push_back({speed * std::cos(heading), 0, speed * std::sin(heading)});
        }
        return a;
    }

    static Vector3 CapsuleAt(int which, int step) {
        float a = (which ? 3.14159265f : 0.0f) + 1.0f * kDt * static_cast<float>(step);
        return {5 * std::cos(a), 1, 5 * std::sin(a)};
    }
    Vector3 VelocityOf(size_t sphere) const {
        return sphere < velocities.size() ? velocities[sphere] : Vector3::zero();
    }
};

// A static box as the engine makes one for a BoxCollider, thin boxes' thinner margin included.
inline std::unique_ptr<btCollisionObject>
RawStaticBox(Vector3 center, Quaternion rotation, Vector3 size,
             std::vector<std::unique_ptr<btCollisionShape>>& shapes) {
    btVector3 half = ToBullet(size * 0.5f);
    auto box = std::make_unique<btBoxShape>(half);
    box->setMargin(std::min(0.04f, std::min({half.x(), half.y(), half.z()}) * 0.2f));
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(box.get());
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    o->setWorldTransform(ToBullet(center, rotation));
    shapes.push_back(std::move(box));
    return o;
}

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

// The Bullet objects of a dynamics world, set up as the engine sets its own: gravity, the given
// pair filter (which must outlive the world), and the bounds of resting objects left alone.
struct RawDynamicsWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    explicit RawDynamicsWorld(btOverlapFilterCallback* filter) {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(filter);
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
    }
};

// Each Bullet object's user index is its place in the layout: boxes, then spheres, then capsules.
struct RawArena {
    RawFilter filter;
    RawDynamicsWorld bullet{&filter};
    btDiscreteDynamicsWorld* world = &bullet.world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> capsules;
    int steps = 0;

    explicit RawArena(const ArenaLayout& layout) {
        int index = 0;
        for (const auto& b : layout.boxes) {
            auto o = RawStaticBox(b.center, Quaternion::identity(), b.size, shapes);
            if (b.trigger)
                o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            o->setUserIndex(index++);
            o->setUserIndex2(b.trigger ? kRoleTrigger : 0);
            o->forceActivationState(ISLAND_SLEEPING);
            world->addCollisionObject(o.get(), 1, -1);
            statics.push_back(std::move(o));
        }
        for (size_t i = 0; i < layout.spheres.size(); ++i) {
            auto sphere = std::make_unique<btSphereShape>(0.5f);
            btVector3 inertia;
            sphere->calculateLocalInertia(1, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, sphere.get(), inertia);
            info.m_startWorldTransform =
                btTransform(btQuaternion::getIdentity(), ToBullet(layout.spheres[i]));
            auto rb = std::make_unique<btRigidBody>(info);
            rb->setSleepingThresholds(0.1f, 0.1f);
            rb->setDamping(Damping(layout.drag), Damping(layout.angularDrag));
            rb->setLinearVelocity(ToBullet(layout.VelocityOf(i)));
            rb->setUserIndex(index++);
            rb->setUserIndex2(kRoleHasBody | kRoleDynamic);
            world->addRigidBody(rb.get(), 1, -1);
            shapes.push_back(std::move(sphere));
            bodies.push_back(std::move(rb));
        }
        for (int c = 0; c < layout.rivals; ++c) {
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
            rb->setUserIndex(index++);
            rb->setUserIndex2(kRoleHasBody);
            world->addRigidBody(rb.get(), 1, -1);
            rb->forceActivationState(DISABLE_DEACTIVATION);
            capsules.push_back(rb.get());
            shapes.push_back(std::move(capsule));
            bodies.push_back(std::move(rb));
        }
    }
    ~RawArena() {
        for (auto& b : bodies) world->removeRigidBody(b.get());
        for (auto& o : statics) world->removeCollisionObject(o.get());
    }
    void Step() {
        ++steps;
        for (size_t c = 0; c < capsules.size(); ++c) {
            Vector3 p = ArenaLayout::CapsuleAt(static_cast<int>(c), steps);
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
    // Where every body ended, to the last bit.
    double Checksum() const {
        double sum = 0;
        for (const auto& b : bodies) {
            const btVector3& p = b->getWorldTransform().getOrigin();
            sum += p.x() + 3.0 * p.y() + 7.0 * p.z();
        }
        return sum;
    }
};

inline int64_t gEvents = 0;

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

// The arena's objects in the current world, in the layout's order; returns their colliders.
inline std::vector<const Collider*> BuildArena(const ArenaLayout& layout, bool listen) {
    std::vector<const Collider*> colliders;
    for (const auto& b : layout.boxes) {
        GameObject* go = GameObject::Create(b.trigger ? "Zone" : "Wall");
        go->transform().SetPosition(b.center);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = b.size;
        box->isTrigger = b.trigger;
        if (b.trigger && listen) go->AddComponent<Listener>();
        colliders.push_back(box);
    }
    for (size_t i = 0; i < layout.spheres.size(); ++i) {
        GameObject* go = GameObject::Create("Ball");
        go->transform().SetPosition(layout.spheres[i]);
        colliders.push_back(go->AddComponent<SphereCollider>());
        auto* rb = go->AddComponent<Rigidbody>();
        rb->drag = layout.drag;
        rb->angularDrag = layout.angularDrag;
        if (layout.VelocityOf(i) != Vector3::zero()) rb->SetVelocity(layout.VelocityOf(i));
        if (listen) go->AddComponent<Listener>();
    }
    for (int c = 0; c < layout.rivals; ++c) {
        GameObject* go = GameObject::Create("Rival");
        go->transform().SetPosition(ArenaLayout::CapsuleAt(c, 0));
        colliders.push_back(go->AddComponent<CapsuleCollider>());
        go->AddComponent<Rigidbody>()->isKinematic = true;
        go->AddComponent<Circler>()->which = c;
    }
    return colliders;
}

inline int AwakeBodies(World& world) {
    return PhysicsWorld::For(world).scene().awakeBodyCount();
}

// The raw arena's checksum over the engine's bodies.
inline double Checksum(World& world) {
    double sum = 0;
    for (const auto& go : world.objects())
        if (go->GetComponent<Rigidbody>()) {
            Vector3 p = go->transform().position();
            sum += p.x + 3.0 * p.y + 7.0 * p.z;
        }
    return sum;
}

struct RawHit {
    const btCollisionObject* object;
    btScalar fraction;
    btVector3 normal, point;
};

// Every hit of a sphere swept through a Bullet world, nearest first, as a plain Bullet user
// would collect them.
inline void RawSphereSweep(btCollisionWorld& world, const btSphereShape& sphere, Vector3 origin,
                           Vector3 direction, float length, std::vector<RawHit>& hits) {
    struct Collect : btCollisionWorld::ConvexResultCallback {
        std::vector<RawHit>& hits;
        explicit Collect(std::vector<RawHit>& h) : hits(h) {}
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
            hits.push_back({r.m_hitCollisionObject, r.m_hitFraction, r.m_hitNormalLocal, r.m_hitPointLocal});
            return m_closestHitFraction;
        }
    };
    hits.clear();
    Collect cb(hits);
    btVector3 from = ToBullet(origin), d = ToBullet(direction);
    btTransform start(btQuaternion::getIdentity(), from), end(btQuaternion::getIdentity(), from + d * length);
    world.convexSweepTest(&sphere, start, end, cb, 0);
    std::sort(hits.begin(), hits.end(),
              [](const RawHit& a, const RawHit& b) { return a.fraction < b.fraction; });
}

} // namespace bench_physics
