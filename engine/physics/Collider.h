#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Rigidbody;
class PhysicsScene;
class ContactTracker;

// A collider's shape in world units, for its object's current scale: what the physics world builds.
struct ColliderShape {
    enum class Kind : uint8_t { Box, Sphere, Capsule };
    Kind kind = Kind::Sphere;
    Vector3 halfExtents;  // box
    float radius = 0;     // sphere and capsule
    float halfHeight = 0; // capsule: half the distance between the centres of its caps
    int axis = 1;         // capsule: 0 x, 1 y, 2 z
    Vector3 center;       // offset from the object's origin, scaled, along the object's axes
    bool operator==(const ColliderShape&) const = default;
};

// Base of the shapes that take part in physics. A collider moves with the nearest enabled
// Rigidbody on its object or a parent (all of them make up that body's shape, on the body's
// layer); without one it is static. `enabled` (the component's) takes it out of the world.
// Events, after each physics step: triggers report enter, stay (every step) and exit when one side
// has a body (kinematic ones and character controllers count); solid pairs report collisions when
// one side is a dynamic body. They go to every component of the collider's object, and of the
// body's object when that is another one, disabled components included. A collider that leaves the
// world (disabled, deactivated, destroyed) ends its pairs without exit events; pairs of sleeping
// bodies stay without stay events. The events of one step come in one order, set by when the
// colliders were created (see ContactTracker), never by how the physics happened to find them.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;

    // The body this collider moves with, or null when it is static.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Collider>& t);

    // The shape for a world scale; false with the reason when the authored size is unusable.
    virtual bool BuildShape(Vector3 lossyScale, ColliderShape& out, std::string& problem) const = 0;
    // A cheap fingerprint of the authored fields, so that scripts changing them are noticed.
    virtual uint64_t AuthoredKey() const = 0;

protected:
    static uint64_t Mix(uint64_t h, float v);

private:
    friend class PhysicsScene;
    friend class ContactTracker;
    PhysicsScene* scene_ = nullptr;
    int32_t slot_ = -1;
    // Counts up with every collider made, so it tells which of two came first: the order of their
    // events. Kept for the collider's life, through being switched off and on.
    uint64_t serial_;
};

} // namespace engine
