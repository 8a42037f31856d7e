/*
 * Ticks a world's animators and then its timeline players, each with the delta time that its own
 * updateMode asks for. Components are registered by address, so they have to be taken out with
 * Remove before they are destroyed.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/anim/TimelinePlayer.h"

namespace engine {

AnimationSystem& AnimationSystem::For(World& world) {
    return world.EnsureSystem<AnimationSystem>();
}

void AnimationSystem::Add(Animator& a) {
    animators_.Add(&a);
}
void AnimationSystem::Remove(Animator& a) {
    animators_.Remove(&a);
}
void AnimationSystem::Add(TimelinePlayer& p) {
    players_.Add(&p);
}
void AnimationSystem::Remove(TimelinePlayer& p) {
    players_.Remove(&p);
}

void AnimationSystem::Run(FramePhase, World& world) {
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
