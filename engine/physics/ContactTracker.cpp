/*
 * Turns the contact manifolds Bullet holds after a step into enter, stay and exit events for
 * components. Update first collects: every touching pair of colliders is compared with the pairs
 * remembered from earlier steps, and the difference becomes events. These are then put in order
 * and delivered, side a before side b. Raising stamp_ once per collection marks all remembered
 * pairs and listener lists as out of date without clearing them. Collecting ends before the first
 * callback runs, because callbacks may change the scene that it reads.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

namespace {

// Slot a fills the high half, so Key(1, 2) and Key(2, 1) differ and callers must settle the order
// first. Going through uint32_t keeps a negative b from spreading its sign bits over a's half.
uint64_t Key(int32_t a, int32_t b) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

bool IsCompoundBody(const btCollisionObject* o) {
    return o->getUserIndex() == static_cast<int>(ObjectKind::Body) && o->getCollisionShape()->isCompound();
}

// Whether a manifold point belongs to the given children (-1: the object has none).
bool Matches(const btManifoldPoint& pt, int child0, int child1) {
    return (child0 < 0 || pt.m_index0 == child0) && (child1 < 0 || pt.m_index1 == child1);
}

// The cast checks no type: T must be a type the handle's object really has. A null result passes
// through as null.
template <class T> T* Resolve(ObjectHandle h) {
    return static_cast<T*>(ObjectRegistry::Resolve(h));
}

} // namespace

ContactTracker::ContactTracker(PhysicsScene& scene) : scene_(scene) {}

void ContactTracker::Update() {
    Collect();
    Order();
    // Callbacks may add, move or remove colliders: events hold handles, nothing of Bullet's.
    for (const Turn& t : turns_) {
        Deliver(events_[t.event], true);
        Deliver(events_[t.event], false);
    }
}

void ContactTracker::Order() {
    turns_.clear();
    // Only small records are sorted; the events stay where they are and are reached through the
    // index i. The serials are read now, while the slots still hold the colliders the events were
    // made for.
    for (uint32_t i = 0; i < events_.size(); ++i) {
        const Event& e = events_[i];
        turns_.push_back({e.phase, scene_.colliders_[static_cast<size_t>(e.slotA)].serial,
                          scene_.colliders_[static_cast<size_t>(e.slotB)].serial, i});
    }
    std::sort(turns_.begin(), turns_.end());
}

void ContactTracker::Collect() {
    ++stamp_;
    events_.clear();
    contacts_.clear();
    receivers_.clear();
    // Indexed by collider slot and only ever grown. Doing it before the manifolds are walked means
    // the references ListenersOf hands out stay valid during collection.
    if (listeners_.size() < scene_.colliders_.size()) listeners_.resize(scene_.colliders_.size());
    btDispatcher& dispatcher = *scene_.dispatcher_;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        const int points = m.getNumContacts();
        // Bullet keeps manifolds for pairs that are merely near each other. Without points the
        // pair is not marked as seen, so if it touched before, it ends below.
        if (points == 0) continue;
        const btCollisionObject* o0 = m.getBody0();
        const btCollisionObject* o1 = m.getBody1();
        const int32_t s0 = SlotOf(o0), s1 = SlotOf(o1);
        // Both objects stand for one collider each, so no child has to be told apart and -1 lets
        // every point count.
        if (s0 >= 0 && s1 >= 0) {
            Touch(m, s0, s1, -1, -1);
            continue;
        }
        const bool compound0 = IsCompoundBody(o0), compound1 = IsCompoundBody(o1);
        if (!compound0 && !compound1) continue; // a body without colliders
        // Points of a compound name the child they touch: each pair of children is a pair of colliders.
        int keys[4][2];
        // A Bullet manifold holds at most four points, so four keys are enough. Points on children
        // 0, 2 and 0 of a compound against a plain collider give the keys (0, -1) and (2, -1), and
        // so two pairs.
        int count = 0;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m.getContactPoint(p);
            int k0 = compound0 ? pt.m_index0 : -1, k1 = compound1 ? pt.m_index1 : -1;
            bool known = false;
            for (int k = 0; k < count && !known; ++k) known = keys[k][0] == k0 && keys[k][1] == k1;
            if (!known && count < 4) {
                keys[count][0] = k0;
                keys[count][1] = k1;
                ++count;
            }
        }
        for (int k = 0; k < count; ++k) {
            Collider* c0 = scene_.ColliderOf(o0, keys[k][0]);
            Collider* c1 = scene_.ColliderOf(o1, keys[k][1]);
            if (c0 && c1) Touch(m, c0->slot_, c1->slot_, keys[k][0], keys[k][1]);
        }
    }

    // Pairs not seen this step came apart; those whose collider left the world go silently.
    for (size_t i = 0; i < pairs_.size();) {
        const Pair& p = pairs_[i];
        if (p.seen == stamp_) {
            ++i;
            continue;
        }
        const ColliderEntry& ea = scene_.colliders_[static_cast<size_t>(p.a)];
        const ColliderEntry& eb = scene_.colliders_[static_cast<size_t>(p.b)];
        // A slot can be taken over by a newer collider, so being occupied is not enough: the
        // generations must also be those the pair was made with.
        if (ea.collider && eb.collider && ea.generation == p.generationA && eb.generation == p.generationB)
            PushEvent(Phase::Exit, p.trigger, p.a, p.b, nullptr, true, -1, -1);
        index_.Erase(Key(p.a, p.b));
        // The last pair fills the gap, and its index entry must follow. Removing pair 1 of 4 moves
        // pair 3 to place 1 and changes its entry from 3 to 1. The loop does not advance i here,
        // since the moved pair has yet to be checked.
        if (i + 1 != pairs_.size()) {
            pairs_[i] = pairs_.back();
            *index_.Find(Key(pairs_[i].a, pairs_[i].b)) = static_cast<uint32_t>(i);
        }
        pairs_.pop_back();
    }
}

void ContactTracker::Touch(const btPersistentManifold& m, int32_t slot0, int32_t slot1, int child0,
                           int child1) {
    const ColliderEntry& e0 = scene_.colliders_[static_cast<size_t>(slot0)];
    const ColliderEntry& e1 = scene_.colliders_[static_cast<size_t>(slot1)];
    const bool trigger = e0.trigger || e1.trigger;
    // A trigger needs the shapes to meet or overlap, while a solid pair already counts as touching
    // within the contact offset.
    const float limit = trigger ? 0.0f : kContactOffset;
    bool touching = false;
    for (int p = 0; p < m.getNumContacts() && !touching; ++p) {
        const btManifoldPoint& pt = m.getContactPoint(p);
        touching = Matches(pt, child0, child1) && pt.getDistance() <= limit;
    }
    if (!touching) return;

    // Side a is the collider created first, whichever body Bullet lists first, so a pair keeps one
    // key from step to step. With serial 7 on body 0 and 3 on body 1, a is slot1 and aIsBody0 is
    // false, which later flips the normals.
    const bool aIsBody0 = e0.serial < e1.serial;
    const int32_t a = aIsBody0 ? slot0 : slot1, b = aIsBody0 ? slot1 : slot0;
    const uint32_t genA = scene_.colliders_[static_cast<size_t>(a)].generation;
    const uint32_t genB = scene_.colliders_[static_cast<size_t>(b)].generation;
    // The number stored is the place the pair takes if it is new, so push_back must follow before
    // anything else changes pairs_.
    auto [number, inserted] = index_.TryEmplace(Key(a, b), static_cast<uint32_t>(pairs_.size()));
    if (inserted) {
        pairs_.push_back({a, b, genA, genB, stamp_, trigger});
        PushEvent(Phase::Enter, trigger, a, b, &m, aIsBody0, child0, child1);
        return;
    }
    Pair& pair = pairs_[*number];
    if (pair.generationA != genA || pair.generationB != genB) {
        // The slot belongs to a collider that came after the one this pair knew.
        pair = {a, b, genA, genB, stamp_, trigger};
        PushEvent(Phase::Enter, trigger, a, b, &m, aIsBody0, child0, child1);
        return;
    }
    // One pair of colliders can turn up in several manifolds. The first that touches decides the
    // step's event; later ones add neither events nor contacts.
    if (pair.seen == stamp_) return;
    pair.seen = stamp_;
    // isTrigger was switched while the two touched: the old kind of contact ends and the new one
    // begins, so that listeners of each kind see matching calls.
    if (pair.trigger != trigger) {
        PushEvent(Phase::Exit, pair.trigger, a, b, nullptr, aIsBody0, child0, child1);
        pair.trigger = trigger;
        PushEvent(Phase::Enter, trigger, a, b, &m, aIsBody0, child0, child1);
        return;
    }
    // The pair was marked as seen above, so sleeping bodies stay paired and get no exit, only no
    // stay.
    if (!m.getBody0()->isActive() && !m.getBody1()->isActive()) return;
    // Most listeners only care where pairs meet and come apart: a stay nobody hears costs its contacts.
    auto hearsStay = [&](int32_t slot) {
        const Listeners& l = ListenersOf(slot);
        return trigger ? l.triggerStay : l.collisionStay;
    };
    if (hearsStay(a) || hearsStay(b)) PushEvent(Phase::Stay, trigger, a, b, &m, aIsBody0, child0, child1);
}

const ContactTracker::Listeners& ContactTracker::ListenersOf(int32_t slot) {
    Listeners& l = listeners_[static_cast<size_t>(slot)];
    // Built at most once per slot and step, however many pairs the collider is in.
    if (l.stamp == stamp_) return l;
    l.stamp = stamp_;
    l.first = static_cast<uint32_t>(receivers_.size());
    const ColliderEntry& e = scene_.colliders_[static_cast<size_t>(slot)];
    GameObject* targets[2] = {&e.collider->gameObject(), nullptr};
    // The body's object is added only when it differs from the collider's own; otherwise its
    // components would be listed, and called, twice.
    if (e.foundOwner && &e.foundOwner->gameObject() != targets[0]) targets[1] = &e.foundOwner->gameObject();
    l.triggerStay = l.collisionStay = false;
    // Trigger listeners are stored first and collision listeners right behind them, and Deliver
    // counts on that order. A component that hears both kinds is listed in both runs.
    for (uint16_t hook : {kHookTrigger, kHookCollision}) {
        const bool trigger = hook == kHookTrigger;
        const uint16_t stay = trigger ? kHookTriggerStay : kHookCollisionStay;
        size_t before = receivers_.size();
        for (GameObject* g : targets) {
            if (!g) continue;
            components_.clear();
            g->GetComponents(components_);
            for (Component* c : components_) {
                const uint16_t hooks = c->type().hooks;
                if (!(hooks & hook)) continue;
                receivers_.push_back(c->handle());
                if (hooks & stay) (trigger ? l.triggerStay : l.collisionStay) = true;
            }
        }
        uint16_t n = static_cast<uint16_t>(std::min<size_t>(receivers_.size() - before, 0xffff));
        (trigger ? l.triggers : l.collisions) = n;
    }
    return l;
}

ObjectHandle ContactTracker::BodyHandle(int32_t slot) const {
    const Rigidbody* rb = scene_.colliders_[static_cast<size_t>(slot)].foundOwner;
    return rb ? rb->handle() : ObjectHandle{};
}

void ContactTracker::PushEvent(Phase phase, bool trigger, int32_t a, int32_t b, const btPersistentManifold* m,
                               bool aIsBody0, int child0, int child1) {
    // Nobody on either side listens: the pair is tracked, nothing is told.
    auto heard = [&](int32_t slot) {
        const Listeners& l = ListenersOf(slot);
        return trigger ? l.triggers > 0 : l.collisions > 0;
    };
    // Both sides are asked before the test, not inside it: heard also builds the listener list for
    // this step. With a short-circuit, side b's list could stay out of date and Deliver would skip
    // that side.
    const bool heardA = heard(a), heardB = heard(b);
    if (!heardA && !heardB) return;
    Event ev;
    ev.phase = phase;
    ev.trigger = trigger;
    ev.slotA = a;
    ev.slotB = b;
    ev.a = scene_.colliders_[static_cast<size_t>(a)].collider->handle();
    ev.b = scene_.colliders_[static_cast<size_t>(b)].collider->handle();
    ev.bodyA = BodyHandle(a);
    ev.bodyB = BodyHandle(b);
    // Exits come without a manifold, so they carry no contacts, and triggers report none either.
    if (!trigger && m) {
        // Contacts of all events share one array. The event keeps a start and a count, which stay
        // right when the array grows.
        ev.firstContact = static_cast<uint32_t>(contacts_.size());
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (!Matches(pt, child0, child1) || pt.getDistance() > kContactOffset) continue;
            // Bullet's normal points from body 1 to body 0.
            btVector3 normal = aIsBody0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
            contacts_.push_back(
                {(pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f, normal, pt.getDistance()});
            // The normal points from b to a here, so the sum is the push on a. It holds the
            // impulses along the normals, without friction.
            ev.impulse += normal * pt.getAppliedImpulse();
        }
        ev.contactCount = static_cast<uint32_t>(contacts_.size()) - ev.firstContact;
        auto velocity = [&](int32_t slot) {
            const Rigidbody* rb = scene_.colliders_[static_cast<size_t>(slot)].foundOwner;
            return rb ? scene_.bodies_[static_cast<size_t>(rb->slot_)].stepStartVelocity : btVector3(0, 0, 0);
        };
        // This is b as seen from a. If a falls at (0, -5, 0) onto a static b, it is (0, 5, 0);
        // BuildCollision negates it for b's listeners.
        ev.relativeVelocity = velocity(b) - velocity(a);
    }
    events_.push_back(ev);
}

void ContactTracker::BuildCollision(const Event& e, bool sideA, Collider& self, Collider& other) {
    Rigidbody* otherBody = Resolve<Rigidbody>(sideA ? e.bodyB : e.bodyA);
    // Events store vectors from a's side. For b the relative velocity, the impulse and the normals
    // are all turned round, while points and separations are the same for both.
    const float sign = sideA ? 1.0f : -1.0f;
    collision_.collider = &other;
    collision_.rigidbody = otherBody;
    collision_.gameObject = &other.gameObject();
    collision_.transform = otherBody ? &otherBody->transform() : &other.transform();
    collision_.relativeVelocity = FromBullet(e.relativeVelocity) * sign;
    collision_.impulse = FromBullet(e.impulse) * sign;
    collision_.contacts.clear();
    for (uint32_t i = 0; i < e.contactCount; ++i) {
        const Contact& c = contacts_[e.firstContact + i];
        collision_.contacts.push_back(
            {FromBullet(c.point), FromBullet(c.normal) * sign, c.separation, &self, &other});
    }
}

void ContactTracker::Deliver(const Event& e, bool sideA) {
    const ObjectHandle selfHandle = sideA ? e.a : e.b, otherHandle = sideA ? e.b : e.a;
    const Listeners& l = listeners_[static_cast<size_t>(sideA ? e.slotA : e.slotB)];
    // An old stamp means this side's list was not built for the current step, so its range in
    // receivers_ means nothing now.
    if (l.stamp != stamp_) return;
    // With first at 10, two trigger and three collision listeners, triggers use entries 10 to 11
    // and collisions 12 to 14.
    const uint32_t first = l.first + (e.trigger ? 0 : l.triggers);
    const uint32_t count = e.trigger ? l.triggers : l.collisions;
    for (uint32_t i = 0; i < count; ++i) {
        // Anything may have gone or changed in the previous callback.
        Component* c = Resolve<Component>(receivers_[first + i]);
        Collider* self = Resolve<Collider>(selfHandle);
        Collider* other = Resolve<Collider>(otherHandle);
        // Without either collider there is nothing left to report, so the remaining listeners are
        // dropped too. A missing or inactive listener only loses its own call.
        if (!self || !other) return;
        if (!c || !c->gameObject().activeInHierarchy()) continue;
        // A stay is recorded when at least one component on either side wants it, so each listener
        // still has to be checked for itself.
        if (e.phase == Phase::Stay &&
            !(c->type().hooks & (e.trigger ? kHookTriggerStay : kHookCollisionStay)))
            continue;
        if (e.trigger) {
            switch (e.phase) {
            case Phase::Enter:
                World::SafeCall(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(*other); });
                break;
            case Phase::Stay:
                World::SafeCall(c, "OnTriggerStay", [&] { c->OnTriggerStay(*other); });
                break;
            case Phase::Exit:
                World::SafeCall(c, "OnTriggerExit", [&] { c->OnTriggerExit(*other); });
                break;
            }
        } else {
            // Filled again for each listener, because the callback before may have destroyed the
            // other body or moved things about.
            BuildCollision(e, sideA, *self, *other);
            switch (e.phase) {
            case Phase::Enter:
                World::SafeCall(c, "OnCollisionEnter", [&] { c->OnCollisionEnter(collision_); });
                break;
            case Phase::Stay:
                World::SafeCall(c, "OnCollisionStay", [&] { c->OnCollisionStay(collision_); });
                break;
            case Phase::Exit:
                World::SafeCall(c, "OnCollisionExit", [&] { c->OnCollisionExit(collision_); });
                break;
            }
        }
    }
}

} // namespace engine
