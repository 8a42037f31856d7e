/*
 * Finds the shortest turn that brings the bone's axis onto the target direction and applies it on
 * top of the incoming rotation.
 */
#include "engine/packages/AimIK.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

Quaternion AimIK::Solve(Quaternion baseRotation, Vector3 bonePosition, Vector3 aim) const {
    Vector3 to = aim - bonePosition;
    Vector3 axis = solver.axis.sqrMagnitude() > 0 ? solver.axis : Vector3::forward();
    // Within 0.00001 units of the bone there is no usable direction.
    if (to.sqrMagnitude() < 1e-10f) return baseRotation;
    return (Quaternion::FromToRotation(baseRotation * axis, to) * baseRotation).normalized();
}

void AimIK::Reflect(TypeBuilder<AimIK>& t) {
    t.Base<IKComponent>();
}

} // namespace engine
