#pragma once

#include "engine/core/Component.h"
#include "engine/packages/IKSolver.h"

namespace engine {

// What the aim and look-at stand-ins share. In LateUpdate (after animators and tweens) the bone
// turns from the pose it was given this frame toward the target by weight: 0 leaves the pose as it
// is, 1 points the solver's axis straight at the target. The pose it starts from is what the
// animation (or anyone else) last wrote, so the turn never adds up from frame to frame; switching
// the solver off or weighting it to 0 gives that pose back.
class IKComponent : public Component {
public:
    float weight = 1;
    Ref<Transform> target;
    IKSolver solver;

    void LateUpdate() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<IKComponent>& t);

protected:
    // The world rotation of a bone at bonePosition, now at baseRotation, fully turned toward aim.
    virtual Quaternion Solve(Quaternion baseRotation, Vector3 bonePosition, Vector3 aim) const = 0;

private:
    Transform& Bone();
    void Restore();

    bool applied_ = false;
    Ref<Transform> appliedBone_;
    Quaternion basePose_, written_;
};

} // namespace engine
