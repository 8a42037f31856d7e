#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere around `center`; the radius grows with the largest axis of the object's scale.
class SphereCollider final : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;

    bool BuildShape(Vector3 lossyScale, ColliderShape& out, std::string& problem) const override;
    uint64_t AuthoredKey() const override;

    static void Reflect(TypeBuilder<SphereCollider>& t);
};

} // namespace engine
