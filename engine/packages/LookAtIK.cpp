/*
 * Builds the rotation from the target direction and world up, using the incoming rotation only
 * when the target is too close or straight above or below.
 */
#include "engine/packages/LookAtIK.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

Quaternion LookAtIK::Solve(Quaternion baseRotation, Vector3 bonePosition, Vector3 aim) const {
    Vector3 to = aim - bonePosition;
    Vector3 axis = solver.axis.sqrMagnitude() > 0 ? solver.axis : Vector3::forward();
    if (to.sqrMagnitude() < 1e-10f) return baseRotation;
    // Straight up or down has no upright heading: aim the shortest way instead.
    if (Vector3::Cross(to.normalized(), Vector3::up()).sqrMagnitude() < 1e-8f)
        return (Quaternion::FromToRotation(baseRotation * axis, to) * baseRotation).normalized();
    // Read right to left: the bone's axis first turns onto forward, then forward turns onto the
    // target.
    return (Quaternion::LookRotation(to, Vector3::up()) *
            Quaternion::FromToRotation(axis, Vector3::forward()))
        .normalized();
}

void LookAtIK::Reflect(TypeBuilder<LookAtIK>& t) {
    t.Base<IKComponent>();
}

} // namespace engine
