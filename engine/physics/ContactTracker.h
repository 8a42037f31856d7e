#pragma once

#include <compare>
#include <cstdint>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/core/Object.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PairIndex.h"

namespace engine {

class Collider;
class Component;
class GameObject;
class PhysicsScene;

// Turns the contacts Bullet found in a step into enter, stay and exit events per pair of
// colliders, and delivers them to both sides. A collider that leaves the world (disabled,
// deactivated, destroyed) drops its pairs without exit events, as players of the usual engines
// expect; a sleeping pair stays touching without stay events.
//
// The events of a step go out in one order, whatever order Bullet's pair cache and our pair table
// hold them in (docs/engine.md, Callbacks): every exit, then every enter, then every stay; within
// each, pair by pair by the creation serials of the pair's colliders (the earlier-made one's, then
// the other's); the earlier-made side of a pair hears first. Exits lead so that a body passing
// from one volume into the next in a step hears that it left before that it arrived.
class ContactTracker {
public:
    // Solid contacts count from this separation down; triggers only when the shapes overlap.
    static constexpr float kContactOffset = 0.01f;

    explicit ContactTracker(PhysicsScene& scene);
    void Update();

private:
    // In the order a step delivers them.
    enum class Phase : uint8_t { Exit, Enter, Stay };
    struct Pair {
        int32_t a, b; // a is the earlier-made collider
        uint32_t generationA, generationB;
        uint32_t seen;
        bool trigger;
    };
    struct Contact {
        btVector3 point;
        btVector3 normal; // towards side a
        float separation;
    };
    struct Event {
        Phase phase;
        bool trigger;
        int32_t slotA, slotB;      // a is the earlier-made collider
        ObjectHandle a, b;         // the colliders
        ObjectHandle bodyA, bodyB; // their bodies, if any
        uint32_t firstContact = 0, contactCount = 0;
        btVector3 relativeVelocity{0, 0, 0}; // b's velocity relative to a
        btVector3 impulse{0, 0, 0};          // on a
    };

    void Collect();
    // Puts the step's events in their delivery order (in `turns_`).
    void Order();
    void Touch(const btPersistentManifold& m, int32_t slot0, int32_t slot1, int child0, int child1);
    void PushEvent(Phase phase, bool trigger, int32_t a, int32_t b, const btPersistentManifold* m,
                   bool aIsBody0, int childA, int childB);
    // The components that hear a collider's events this step: of its object, then of its body's.
    struct Listeners {
        uint32_t stamp = 0;
        uint32_t first = 0;
        uint16_t triggers = 0, collisions = 0;
        bool triggerStay = false, collisionStay = false;
    };
    const Listeners& ListenersOf(int32_t slot);
    void Deliver(const Event& e, bool sideA);
    void BuildCollision(const Event& e, bool sideA, Collider& self, Collider& other);
    ObjectHandle BodyHandle(int32_t slot) const;

    PhysicsScene& scene_;
    std::vector<Pair> pairs_;
    PairIndex index_;
    std::vector<Event> events_;
    // An event's place in the step: sorting these small keys moves less than sorting the events.
    struct Turn {
        Phase phase;
        uint64_t serialA, serialB;
        uint32_t event;
        auto operator<=>(const Turn&) const = default;
    };
    std::vector<Turn> turns_;
    std::vector<Contact> contacts_;
    std::vector<Component*> components_;
    std::vector<Listeners> listeners_; // by collider slot
    std::vector<ObjectHandle> receivers_;
    Collision collision_;
    uint32_t stamp_ = 0;
};

} // namespace engine
