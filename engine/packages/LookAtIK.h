#pragma once

#include "engine/packages/IKComponent.h"

namespace engine {

// Turns a head so that its axis looks at the target while staying upright (no roll).
class LookAtIK : public IKComponent {
public:
    static void Reflect(TypeBuilder<LookAtIK>& t);

protected:
    Quaternion Solve(Quaternion baseRotation, Vector3 bonePosition, Vector3 aim) const override;
};

} // namespace engine
