#include "engine/physics/SceneQuery.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/ShapeOverlap.h"

namespace engine {

namespace {

bool Finite(Vector3 v) {
    return v.IsFinite();
}

// Calls f(collider, shape, world pose) for each collider a Bullet object is made of.
template <class F> void ForEachPart(const PhysicsScene& scene, const btCollisionObject* o, F&& f) {
    const btCollisionShape* shape = o->getCollisionShape();
    if (!shape->isCompound()) {
        // Index -1 asks for the collider of an object whose shape is not a compound.
        if (Collider* c = scene.ColliderOf(o, -1)) f(*c, *shape, o->getWorldTransform());
        return;
    }
    // A child's transform is relative to the object, so it is multiplied on the right: with no
    // rotation, an object at (10, 0, 0) and a child at (0, 2, 0) give a pose at (10, 2, 0).
    auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (Collider* c = scene.ColliderOf(o, i))
            f(*c, *compound->getChildShape(i), o->getWorldTransform() * compound->getChildTransform(i));
}

btVector3 WorldNormal(const btCollisionObject* o, const btVector3& n, bool inWorld) {
    // A normal is a direction, so only the rotation applies, not the translation. One too short to
    // normalize is returned as it is, which avoids dividing by zero.
    btVector3 w = inWorld ? n : o->getWorldTransform().getBasis() * n;
    btScalar len = w.length();
    return len > btScalar(1e-12) ? w / len : w;
}

// The comparison is strict, which both sorts below need to keep hits at equal distances in their
// order.
bool Nearer(const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
}

// A cast usually has a few hits: sorted in place, runs of this many at a time.
constexpr size_t kInsertionRun = 16;

void InsertionSort(RaycastHit* first, RaycastHit* last) {
    // Stable, since a hit moves only past strictly farther ones: distances 5, 2, 5 become 2, 5, 5
    // with the two fives still in their first order.
    for (RaycastHit* i = first + 1; i < last; ++i) {
        RaycastHit h = *i;
        RaycastHit* j = i;
        for (; j > first && Nearer(h, *(j - 1)); --j) *j = *(j - 1);
        *j = h;
    }
}

// Works in two modes. With a list, each accepted hit is appended and the closest fraction stays as
// it is, so Bullet goes on reporting. Without one, each nearer hit shortens the ray, and Bullet
// can skip what lies behind it.
struct RayCollector : btCollisionWorld::RayResultCallback {
    const PhysicsScene& scene;
    int mask;
    bool hitTriggers;
    btVector3 from, direction;
    btScalar length;
    // Null selects the nearest-hit mode, which fills best and found instead.
    std::vector<RaycastHit>* all;
    RaycastHit best;
    bool found = false;

    RayCollector(const PhysicsScene& s, int m, bool t, const btVector3& f, const btVector3& d, btScalar len,
                 std::vector<RaycastHit>* a)
        : scene(s), mask(m), hitTriggers(t), from(f), direction(d), length(len), all(a) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return scene.MayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, hitTriggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child's index in the triangle field; without
        // shape info the object is a single shape, which ColliderOf knows as -1.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = scene.ColliderOf(r.m_collisionObject, child);
        // MayHit judged the whole object, but the colliders in a compound are accepted one by one.
        // Returning the fraction unchanged lets the ray pass through this one.
        if (!c || !scene.Accepts(*c, mask, hitTriggers)) return m_closestHitFraction;
        RaycastHit h;
        // The fraction is relative to the whole ray: 0.25 of a length of 20 is a distance of 5.
        h.distance = r.m_hitFraction * length;
        h.point = FromBullet(from + direction * h.distance);
        h.normal = FromBullet(WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace));
        h.collider = c;
        if (all) {
            all->push_back(h);
        } else if (!found || h.distance < best.distance) {
            best = h;
            found = true;
            m_closestHitFraction = r.m_hitFraction;
        }
        return m_closestHitFraction;
    }
};

// The distance of a hit the sphere meets at once on its way: more than 0, which is the distance
// of a collider it starts in.
constexpr float kLeastDistance = std::numeric_limits<float>::min();
// A sphere that starts in a collider by less than this touches it: rounding leaves a sphere put
// against a surface (where a sweep stopped, or a bounce off it) a hair on either side. Touching,
// it meets the collider only by heading into it.
constexpr btScalar kTouching = 1e-4f;

// Collects a sphere sweep's hits. Colliders the sphere starts in are invisible to Bullet's sweep;
// they are told apart where the sweep looks at its candidates and reported at distance 0.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    const PhysicsScene& scene;
    int mask;
    bool hitTriggers;
    bool nearestOnly;
    btVector3 start;
    btScalar radius;
    btScalar length;
    // The normal given to colliders the sphere starts in, for which there is no surface hit to
    // take one from.
    btVector3 backwards;
    std::vector<RaycastHit>& out;
    // All accepted colliders the sphere starts in, even those not listed in `out`, so that a later
    // sweep hit on one of them can be dropped.
    std::vector<Collider*>& inside;
    mutable size_t insideCount = 0; // the first hits of `out` are the ones inside

    SweepCollector(const PhysicsScene& s, int m, bool t, bool n, const btVector3& from, btScalar r,
                   btScalar len, const btVector3& back, std::vector<RaycastHit>& o,
                   std::vector<Collider*>& in)
        : scene(s), mask(m), hitTriggers(t), nearestOnly(n), start(from), radius(r), length(len),
          backwards(back), out(o), inside(in) {
        // The vector is a buffer shared between queries and still holds the last query's
        // colliders.
        inside.clear();
    }

    // Records the parts the sphere starts in; true while some part is left for the sweep.
    bool Inspect(const btCollisionObject* o) const {
        if (!scene.MayHit(o, mask, hitTriggers)) return false;
        bool outside = false;
        ForEachPart(scene, o, [&](Collider& c, const btCollisionShape& shape, const btTransform& pose) {
            if (!scene.Accepts(c, mask, hitTriggers)) return;
            if (ShapeOverlap::Separation(start, radius, shape, pose) >= -kTouching) {
                outside = true;
                return;
            }
            inside.push_back(&c);
            RaycastHit h;
            h.normal = FromBullet(backwards);
            h.collider = &c;
            if (nearestOnly && insideCount > 0) return;
            if (nearestOnly) out.clear();
            out.insert(out.begin() + static_cast<long>(insideCount), h);
            ++insideCount;
        });
        // Nothing is nearer than a collider the sphere is already in.
        if (nearestOnly && insideCount > 0) const_cast<SweepCollector*>(this)->m_closestHitFraction = 0;
        return outside && !(nearestOnly && insideCount > 0);
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Inspect(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    // How far the sphere at the start is from the part of `o` that is `c`.
    btScalar GapTo(const btCollisionObject* o, const Collider& c) const {
        btScalar gap = 0;
        ForEachPart(scene, o, [&](Collider& part, const btCollisionShape& shape, const btTransform& pose) {
            if (&part == &c) gap = ShapeOverlap::Separation(start, radius, shape, pose);
        });
        return gap;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = scene.ColliderOf(r.m_hitCollisionObject, child);
        if (!c || !scene.Accepts(*c, mask, hitTriggers)) return m_closestHitFraction;
        if (std::find(inside.begin(), inside.end(), c) != inside.end()) return m_closestHitFraction;
        RaycastHit h;
        h.distance = r.m_hitFraction * length;
        h.point = FromBullet(r.m_hitPointLocal);
        const btVector3 normal = WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        h.normal = FromBullet(normal);
        h.collider = c;
        if (r.m_hitFraction <= 0) {
            // Bullet counts a sphere that starts within a millimetre of a collider as touching it
            // at once. It does not start in it (those were told apart above): it meets it on the
            // way, after the gap between them along the sweep, and never at 0, which is what
            // tells the two apart. A sweep ending a frame a hair short of a wall is followed by
            // one that hits the wall, not one that passes into it.
            const btScalar heading = normal.dot(backwards);
            if (!(heading > 0)) return m_closestHitFraction; // along or away from it: never meets it
            const btScalar gap = std::max<btScalar>(GapTo(r.m_hitCollisionObject, *c), 0);
            if (gap / heading > length) return m_closestHitFraction;
            h.distance = std::max(static_cast<float>(gap / heading), kLeastDistance);
        }
        if (!nearestOnly) {
            out.push_back(h);
        } else if (out.empty() || h.distance < out.front().distance) {
            out.assign(1, h);
            m_closestHitFraction = r.m_hitFraction;
        }
        return m_closestHitFraction;
    }
};

// Gathers the objects whose bounds overlap the box, without any filter on layers or triggers; that
// is left to the code that uses the list. Returning true keeps the search going.
struct AabbCollector : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>& objects;
    explicit AabbCollector(std::vector<const btCollisionObject*>& o) : objects(o) {}
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Colliders a character is blocked by: solid, on layers its own layer collides with, not itself.
bool Blocks(const btBroadphaseProxy* proxy, const btCollisionObject* self) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const btBroadphaseProxy* own = self->getBroadphaseHandle();
    if (o == self || (o->getUserIndex2() & kRoleTrigger)) return false;
    // An object outside the broadphase has no filter group or mask to compare, so every solid
    // object blocks it.
    if (!own) return true;
    // Both sides must accept each other: each one's group has to be in the other's mask.
    return (proxy->m_collisionFilterGroup & own->m_collisionFilterMask) &&
           (own->m_collisionFilterGroup & proxy->m_collisionFilterMask);
}

struct CharacterSweep : btCollisionWorld::ConvexResultCallback {
    const btCollisionObject* self;
    btVector3 direction;
    btVector3 normal{0, 0, 0};
    bool hit = false;
    CharacterSweep(const btCollisionObject* s, const btVector3& d) : self(s), direction(d) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Blocks(proxy, self); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        // Surfaces the capsule moves away from or along do not stop it.
        if (n.dot(direction) > btScalar(-1e-4)) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            normal = n;
            hit = true;
        }
        return m_closestHitFraction;
    }
};

struct CharacterContacts : btCollisionWorld::ContactResultCallback {
    using Push = SceneQuery::Push;
    const btCollisionObject* self;
    std::vector<Push>& pushes;
    CharacterContacts(const btCollisionObject* s, std::vector<Push>& p) : self(s), pushes(p) {
        // Holds the pushes of one contact test only; without this the next pass of Depenetrate
        // would apply old ones again.
        pushes.clear();
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Blocks(proxy, self); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet's contact distance is negative when shapes overlap: -0.02 means a depth of 0.02.
        // Touching or overlapping by no more than 1e-4 is not pushed.
        btScalar depth = -cp.getDistance();
        if (depth <= btScalar(1e-4)) return 0;
        bool selfIs0 = w0->getCollisionObject() == self;
        const btCollisionObject* other = selfIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
        // Bullet's normal points from B towards A, and the character can be either one. Flipping
        // it when the character is B makes it point out of the other object in both cases.
        btVector3 n = selfIs0 ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        // The deepest point per collider: several points of one face would push it out several times.
        for (auto& p : pushes)
            if (p.other == other) {
                // Depth and normal are replaced together, so the push goes along the normal of the
                // deepest point.
                if (depth > p.depth) p = {other, depth, n};
                return 0;
            }
        pushes.push_back({other, depth, n});
        return 0;
    }
};

} // namespace

btScalar SceneQuery::Reach(const btVector3& origin, btScalar radius, float maxDistance) const {
    // Far enough to leave everything there is, so that an endless ray keeps float precision.
    btVector3 min, max;
    scene_.dynamics().getBroadphase()->getBroadphaseAabb(min, max);
    // Distance to the centre of the world's bounds, plus half their diagonal, plus a margin. From
    // (12, 0, 0), with bounds (-3, -4, 0) to (3, 4, 0) and radius 0, that is 12 + 5 + 1 = 18: an
    // infinite maxDistance becomes 18, and one of 7 stays 7.
    btScalar out = (origin - (min + max) * 0.5f).length() + (max - min).length() * 0.5f + radius + 1;
    return std::min<btScalar>(out, maxDistance);
}

void SceneQuery::Nearby(const btVector3& min, const btVector3& max) {
    // The result stays valid only until the next call, which reuses the same list.
    nearby_.clear();
    AabbCollector near(nearby_);
    scene_.dynamics().getBroadphase()->aabbTest(min, max, near);
}

void SceneQuery::SortByDistance(std::vector<RaycastHit>& hits, size_t first) {
    // Only the hits from `first` on are sorted; a `first` past the end leaves nothing to do.
    const size_t n = hits.size() - std::min(first, hits.size());
    RaycastHit* base = hits.data() + (hits.size() - n);
    for (size_t i = 0; i < n; i += kInsertionRun)
        InsertionSort(base + i, base + std::min(i + kInsertionRun, n));
    if (n <= kInsertionRun) return;
    // Longer lists: the sorted runs merge pairwise, back and forth through a buffer that keeps its
    // memory; std::merge takes from the earlier run first, so equal distances keep their order.
    merging_.resize(n);
    RaycastHit* from = base;
    RaycastHit* to = merging_.data();
    // With 40 hits, runs of 16, 16 and 8 become 32 and 8, then 40. The two arrays swap roles after
    // each pass.
    for (size_t width = kInsertionRun; width < n; width *= 2) {
        for (size_t i = 0; i < n; i += 2 * width) {
            // The last run may be short or have no partner. Then mid equals end and the merge
            // merely copies it, which is needed because the next pass reads from the other array.
            const size_t mid = std::min(i + width, n), end = std::min(i + 2 * width, n);
            std::merge(from + i, from + mid, from + mid, from + end, to + i, Nearer);
        }
        std::swap(from, to);
    }
    // After an odd number of passes the result is in the buffer: 20 hits take one pass and are
    // copied back, 40 take two and are already in place.
    if (from != base) std::copy(from, from + n, base);
}

bool SceneQuery::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                         bool hitTriggers, RaycastHit* closest, std::vector<RaycastHit>* all) {
    // Written as !(x > 0) so that NaN is rejected too; an infinite maxDistance passes and is cut
    // down by Reach.
    if (!Finite(origin) || !Finite(direction) || !(maxDistance > 0)) return false;
    float m = direction.magnitude();
    // Finite components can still overflow to an infinite length, which would make the direction
    // useless.
    if (!(m > 1e-12f) || !std::isfinite(m)) return false;
    scene_.EnsureSynced();
    btVector3 from = ToBullet(origin), d = ToBullet(direction / m);
    btScalar length = Reach(from, 0, maxDistance);
    RayCollector cb(scene_, layerMask, hitTriggers, from, d, length, all);
    // Hits are appended: those already in the list stay in front, are not sorted again and do not
    // count for the return value.
    size_t before = all ? all->size() : 0;
    scene_.dynamics().rayTest(from, from + d * length, cb);
    if (all) {
        SortByDistance(*all, before);
        return all->size() > before;
    }
    // On a miss the caller's `closest` keeps its old value.
    if (cb.found && closest) *closest = cb.best;
    return cb.found;
}

void SceneQuery::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                            bool hitTriggers, bool nearestOnly, std::vector<RaycastHit>& out) {
    out.clear();
    // Unlike Raycast, a maxDistance of 0 is allowed and reports only what the sphere is in. The
    // list is cleared before this test, so bad input gives an empty one.
    if (!Finite(origin) || !Finite(direction) || !std::isfinite(radius) || radius < 0 || !(maxDistance >= 0))
        return;
    float m = direction.magnitude();
    if (!(m > 1e-12f) || !std::isfinite(m)) return;
    // A sphere without size is a ray. Raycast needs a positive distance, so radius 0 with
    // maxDistance 0 finds nothing.
    if (radius == 0) {
        if (!nearestOnly) {
            Raycast(origin, direction, maxDistance, layerMask, hitTriggers, nullptr, &out);
        } else {
            RaycastHit h;
            if (Raycast(origin, direction, maxDistance, layerMask, hitTriggers, &h, nullptr))
                out.push_back(h);
        }
        return;
    }
    scene_.EnsureSynced();
    const btVector3 from = ToBullet(origin), d = ToBullet(direction / m);
    const btScalar length = Reach(from, radius, maxDistance);
    SweepCollector cb(scene_, layerMask, hitTriggers, nearestOnly, from, radius, length, -d, out, inside_);
    if (length > 0) {
        btSphereShape sphere(radius);
        btTransform start(btQuaternion::getIdentity(), from),
            end(btQuaternion::getIdentity(), from + d * length);
        scene_.dynamics().convexSweepTest(&sphere, start, end, cb, 0);
    } else {
        // No way to go: only what the sphere is in.
        btVector3 extent(radius, radius, radius);
        Nearby(from - extent, from + extent);
        // Inspect does the filtering and records the hits itself; its answer matters only to a
        // sweep, so it is dropped here.
        for (const btCollisionObject* o : nearby_) cb.Inspect(o);
    }
    // The starting hits are all at distance 0 and already in front, so sorting begins behind them.
    SortByDistance(out, cb.insideCount);
}

bool SceneQuery::SphereCastNearest(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                   int layerMask, bool hitTriggers, RaycastHit& hit) {
    // Uses a list kept by the object, so repeated calls need no new memory once it has grown.
    // `hit` is written only when something was found.
    SphereCast(origin, radius, direction, maxDistance, layerMask, hitTriggers, true, nearest_);
    if (nearest_.empty()) return false;
    hit = nearest_.front();
    return true;
}

void SceneQuery::OverlapSphere(Vector3 center, float radius, int layerMask, bool hitTriggers,
                               std::vector<Collider*>& out) {
    out.clear();
    if (!Finite(center) || !std::isfinite(radius) || radius < 0) return;
    scene_.EnsureSynced();
    const btVector3 c = ToBullet(center);
    btVector3 extent(radius, radius, radius);
    // The cube around the sphere only narrows the candidates; an object near a corner of it can
    // still be outside the sphere, which the exact test below decides.
    Nearby(c - extent, c + extent);
    for (const btCollisionObject* o : nearby_) {
        if (!scene_.MayHit(o, layerMask, hitTriggers)) continue;
        // The parts of a compound are tested one by one, so only the colliders the sphere really
        // touches are listed, not the whole body.
        ForEachPart(scene_, o,
                    [&](Collider& collider, const btCollisionShape& shape, const btTransform& pose) {
                        if (scene_.Accepts(collider, layerMask, hitTriggers) &&
                            ShapeOverlap::Sphere(c, radius, shape, pose))
                            out.push_back(&collider);
                    });
    }
}

SceneQuery::Sweep SceneQuery::SweepCharacter(const ColliderEntry& self, const btVector3& from,
                                             const btVector3& direction, btScalar length) {
    Sweep result;
    // The cast is unchecked, so the entry's shape must be convex.
    auto* shape = static_cast<const btConvexShape*>(self.shape.get());
    CharacterSweep cb(self.object.get(), direction);
    // Both ends have no rotation, so the shape is swept upright whatever the object's own pose is.
    btTransform start(btQuaternion::getIdentity(), from),
        end(btQuaternion::getIdentity(), from + direction * length);
    scene_.dynamics().convexSweepTest(shape, start, end, cb, 0);
    if (cb.hit) {
        result.hit = true;
        // `direction` must have length 1 for this to be a distance: a fraction of 0.5 with length
        // 2 is 1. Without a hit the result keeps its defaults.
        result.distance = cb.m_closestHitFraction * length;
        result.normal = cb.normal;
    }
    return result;
}

btVector3 SceneQuery::Depenetrate(const ColliderEntry& self, btVector3 center) {
    btCollisionObject& o = *self.object;
    // contactTest reads the pose from the object itself, so it is moved for the tests and put back
    // at the end; callers get only the new centre.
    const btTransform saved = o.getWorldTransform();
    // Leaving one collider can push the shape into another, so contacts are measured again after
    // each move. Four passes limit the cost, and a tight spot may still overlap afterwards.
    for (int iteration = 0; iteration < 4; ++iteration) {
        o.setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
        CharacterContacts cb(&o, pushes_);
        scene_.dynamics().contactTest(&o, cb);
        if (pushes_.empty()) break;
        // The extra 1e-3 leaves a small gap, so the next test does not find the same contact
        // again: a depth of 0.02 moves the centre by 0.021. Pushes from several colliders add up.
        for (const auto& p : pushes_) center += p.normal * (p.depth + btScalar(1e-3));
    }
    o.setWorldTransform(saved);
    return center;
}

} // namespace engine
