/*
 * Hands the capsule's authored fields to the shared capsule rules and hashes those same fields, so
 * the key covers what the shape is built from.
 */
#include "engine/physics/CapsuleCollider.h"
#include "engine/reflect/TypeBuilder.h"

#include "engine/physics/ShapeRules.h"

namespace engine {

bool CapsuleCollider::BuildShape(Vector3 lossyScale, ColliderShape& out, std::string& problem) const {
    return ShapeRules::Capsule(center, radius, height, direction, lossyScale, out, problem);
}

uint64_t CapsuleCollider::AuthoredKey() const {
    uint64_t h = 1469598103934665603ull;
    // direction joins as a float so one loop mixes all six values; the order counts, since
    // swapping radius and height must change the key.
    for (float v : {center.x, center.y, center.z, radius, height, static_cast<float>(direction)})
        h = Mix(h, v);
    return h;
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.Base<Collider>()
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

} // namespace engine
