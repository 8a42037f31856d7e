#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/anim/TimelinePlayer.h"

namespace engine {

AnimationSystem& AnimationSystem::For(World& world) {
    if (auto* s = world.GetSystem<AnimationSystem>()) return *s;
    return world.AddSystem(std::make_unique<AnimationSystem>());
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

void AnimationSystem::Animate(World& world) {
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
