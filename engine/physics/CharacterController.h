#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// Which sides of the capsule touched something during the last Move; flags combine with |.
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(CollisionFlags set, CollisionFlags flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

// An upright capsule moved only by Move: it stops at solid colliders and slides along them, climbs
// steps up to stepOffset and slopes up to slopeLimit degrees. To other bodies it is a kinematic
// collider (it sets off triggers, dynamic bodies bounce off it, it does not push them).
class CharacterController final : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2;
    float slopeLimit = 45;
    float stepOffset = 0.3f;
    float minMoveDistance = 0.001f;

    // Moves by `motion` (world units), colliding and sliding; the transform follows. A disabled
    // controller does not move.
    CollisionFlags Move(Vector3 motion);
    // Touched ground (a surface no steeper than slopeLimit) below during the last Move.
    bool isGrounded() const { return HasFlag(collisionFlags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return collisionFlags_; }
    // How fast the last Move really went, per second of game time.
    Vector3 velocity() const { return velocity_; }

    bool BuildShape(Vector3 lossyScale, ColliderShape& out, std::string& problem) const override;
    uint64_t AuthoredKey() const override;

    static void Reflect(TypeBuilder<CharacterController>& t);

private:
    CollisionFlags collisionFlags_ = CollisionFlags::None;
    Vector3 velocity_;
};

} // namespace engine
