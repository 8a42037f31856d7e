/*
 * Builds a scaled sphere from the authored centre and radius, and hashes and reflects those same
 * fields. `out` is written only once every check has passed.
 */
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeBuilder.h"

#include "engine/physics/ShapeRules.h"

namespace engine {

bool SphereCollider::BuildShape(Vector3 lossyScale, ColliderShape& out, std::string& problem) const {
    if (!ShapeRules::Positive(radius, "radius", problem) || !ShapeRules::FiniteCenter(center, problem) ||
        !ShapeRules::FiniteScale(lossyScale, problem))
        return false;
    Vector3 s = ShapeRules::Abs(lossyScale);
    out.kind = ColliderShape::Kind::Sphere;
    // Radius 0.5 at scale (1, -3, 2) becomes 1.5.
    out.radius = ShapeRules::AtLeastMinimum(radius * std::max({s.x, s.y, s.z}));
    out.center = Vector3::Scale(center, lossyScale);
    return true;
}

// The key leaves out the object's scale, so rescaling alone does not change it.
uint64_t SphereCollider::AuthoredKey() const {
    uint64_t h = 1469598103934665603ull;
    for (float v : {center.x, center.y, center.z, radius}) h = Mix(h, v);
    return h;
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    t.Base<Collider>().Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}

} // namespace engine
