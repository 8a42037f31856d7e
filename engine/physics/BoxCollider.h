#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` around `center`, in the object's local units.
class BoxCollider final : public Collider {
public:
    Vector3 center;
    Vector3 size = Vector3::one();

    bool BuildShape(Vector3 lossyScale, ColliderShape& out, std::string& problem) const override;
    uint64_t AuthoredKey() const override;

    static void Reflect(TypeBuilder<BoxCollider>& t);
};

} // namespace engine
