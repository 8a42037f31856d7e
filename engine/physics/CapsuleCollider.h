#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule of total `height` (caps included) along `direction` (0 x, 1 y, 2 z).
class CapsuleCollider final : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2;
    int direction = 1;

    bool BuildShape(Vector3 lossyScale, ColliderShape& out, std::string& problem) const override;
    uint64_t AuthoredKey() const override;

    static void Reflect(TypeBuilder<CapsuleCollider>& t);
};

} // namespace engine
