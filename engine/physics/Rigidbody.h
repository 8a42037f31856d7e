#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class PhysicsScene;
class ContactTracker;

enum class ForceMode { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

// Axes a body may not move along or turn about, in world axes; flags combine with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) &
                                             static_cast<int>(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// Continuous detection keeps fast bodies from passing through thin static colliders.
enum class CollisionDetectionMode {
    Discrete = 0,
    Continuous = 1,
    ContinuousDynamic = 2,
    ContinuousSpeculative = 3
};

// A body moved by the physics world. Its shape is every collider on its object and on children
// that have no body of their own; its centre of mass is the object's origin. The fields may be
// changed at any time and take effect before the next physics step (or the next operation).
// Kinematic bodies follow their transform: setting the transform teleports them, MovePosition and
// MoveRotation sweep them there in the next step, pushing dynamic bodies on the way.
class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    // Radians per second.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);

    // The body's pose in the physics world (its transform's pose once the body is in the world).
    Vector3 position() const;
    Quaternion rotation() const;
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // A push away from a point that falls off linearly to nothing at the radius (0: no fall-off).
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Rigidbody>& t);

private:
    friend class PhysicsScene;
    friend class ContactTracker;
    bool Check(Vector3 v, const char* what) const;
    PhysicsScene* scene_ = nullptr;
    int32_t slot_ = -1;
};

} // namespace engine
