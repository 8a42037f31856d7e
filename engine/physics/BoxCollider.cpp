/*
 * Turns the authored box into a world-scaled shape and hashes the same two fields, so a changed
 * center or size gives a different key.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/TypeBuilder.h"

#include "engine/physics/ShapeRules.h"

namespace engine {

bool BoxCollider::BuildShape(Vector3 lossyScale, ColliderShape& out, std::string& problem) const {
    if (!ShapeRules::PositiveVector(size, "size", problem) || !ShapeRules::FiniteCenter(center, problem) ||
        !ShapeRules::FiniteScale(lossyScale, problem))
        return false;
    Vector3 s = ShapeRules::Abs(lossyScale);
    // Extents take the absolute scale, the center keeps its sign: size 2 and center 1 under scale
    // -3 give half extent 3 and center -3.
    out.kind = ColliderShape::Kind::Box;
    out.halfExtents = ShapeRules::AtLeastMinimum(Vector3::Scale(size, s) * 0.5f);
    out.center = Vector3::Scale(center, lossyScale);
    return true;
}

uint64_t BoxCollider::AuthoredKey() const {
    uint64_t h = 1469598103934665603ull;
    for (float v : {center.x, center.y, center.z, size.x, size.y, size.z}) h = Mix(h, v);
    return h;
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.Base<Collider>().Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

} // namespace engine
