/*
 * Turns a bone toward a point in each LateUpdate, with subclasses supplying the full turn through
 * Solve. It remembers the starting pose and the rotation it wrote: if the bone still holds that
 * rotation next frame, the turn starts again from the remembered pose.
 */
#include "engine/packages/IKComponent.h"
#include "engine/reflect/TypeBuilder.h"

#include "engine/math/Mathf.h"

namespace engine {

Transform& IKComponent::Bone() {
    Transform* bone = solver.transform.get();
    return bone ? *bone : transform();
}

void IKComponent::Restore() {
    Transform* bone = appliedBone_.get();
    // A rotation someone else wrote since is left alone.
    if (applied_ && bone && bone->localRotation() == written_) bone->SetLocalRotation(basePose_);
    applied_ = false;
}

void IKComponent::LateUpdate() {
    Transform& bone = Bone();
    // When the solver switches bones, the old one gets its pose back first.
    if (appliedBone_.get() != &bone) Restore();
    if (target) solver.ikPosition = target->position();
    // Undo only our own last write; any other rotation is the pose of this frame.
    Quaternion base = bone.localRotation();
    if (applied_ && base == written_) base = basePose_;
    float w = Mathf::Clamp01(weight);
    if (!(w > 0)) {
        if (applied_) bone.SetLocalRotation(base);
        applied_ = false;
        return;
    }
    Quaternion parent = bone.parent() ? bone.parent()->rotation() : Quaternion::identity();
    Quaternion baseWorld = parent * base;
    Quaternion solved = Solve(baseWorld, bone.position(), solver.ikPosition);
    Quaternion world = w >= 1 ? solved : Quaternion::Slerp(baseWorld, solved, w);
    // Solve works in world space, so the parent's rotation is taken out again.
    bone.SetLocalRotation((Quaternion::Inverse(parent) * world).normalized());
    basePose_ = base;
    // Read back from the bone, so the later equality tests compare what it really stores.
    written_ = bone.localRotation();
    appliedBone_ = Ref<Transform>(bone);
    applied_ = true;
}

void IKComponent::OnDisable() {
    Restore();
}

void IKComponent::Reflect(TypeBuilder<IKComponent>& t) {
    t.Field("weight", &IKComponent::weight)
        .Field("target", &IKComponent::target)
        .Field("solver", &IKComponent::solver);
}

} // namespace engine
