/*
 * Steps the enabled animators and timeline players of a world, each with the scaled or unscaled
 * delta its update mode selects. The lists reach the slot_ integer kept inside each component
 * through the two slot functors.
 */
#include "engine/anim/AnimationWorld.h"

#include "engine/anim/Animator.h"
#include "engine/anim/TimelinePlayer.h"

namespace engine {

AnimationWorld& AnimationWorld::For(World& world) {
    return world.EnsureSystem<AnimationWorld>();
}

int32_t& AnimationWorld::AnimatorSlot::operator()(Animator& a) const {
    return a.slot_;
}
int32_t& AnimationWorld::PlayerSlot::operator()(TimelinePlayer& p) const {
    return p.slot_;
}

void AnimationWorld::Add(Animator& a) {
    animators_.Add(a);
}
void AnimationWorld::Remove(Animator& a) {
    animators_.Remove(a);
}
void AnimationWorld::Add(TimelinePlayer& p) {
    players_.Add(p);
}
void AnimationWorld::Remove(TimelinePlayer& p) {
    players_.Remove(p);
}

// Players tick second, so a value set by both ends up as the player left it. An animator's Tick
// may switch objects off and so reach Remove during the walk.
void AnimationWorld::Run(FramePhase, World& world) {
    const TimeState& time = world.time();
    animators_.Walk([&](Animator& a) {
        a.Tick(a.updateMode == AnimatorUpdateMode::UnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
    });
    players_.Walk([&](TimelinePlayer& p) {
        p.Tick(p.updateMode == DirectorUpdateMode::UnscaledGameTime ? time.unscaledDeltaTime
                                                                    : time.deltaTime);
    });
}

} // namespace engine
