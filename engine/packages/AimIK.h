#pragma once

#include "engine/packages/IKComponent.h"

namespace engine {

// Turns a bone (a spine, an arm) the shortest way so that its axis points at the target.
class AimIK : public IKComponent {
public:
    static void Reflect(TypeBuilder<AimIK>& t);

protected:
    Quaternion Solve(Quaternion baseRotation, Vector3 bonePosition, Vector3 aim) const override;
};

} // namespace engine
