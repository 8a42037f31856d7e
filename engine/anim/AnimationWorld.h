#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/LiveList.h"
#include "engine/core/World.h"

namespace engine {

class Animator;
class TimelinePlayer;

// Runs the enabled animators, then the timeline players, in the frame's animation phase.
// Components join in OnEnable and leave in OnDisable, which also runs before they are destroyed.
class AnimationWorld : public WorldSystem {
public:
    static AnimationWorld& For(World& world);

    void Add(Animator& a);
    void Remove(Animator& a);
    void Add(TimelinePlayer& p);
    void Remove(TimelinePlayer& p);
    size_t animatorCount() const { return animators_.size(); }

    static constexpr SystemId kId = SystemId::Animation;
    static constexpr PhaseSet kPhases = PhaseBit(FramePhase::Animation);
    void Run(FramePhase phase, World& world) override;

private:
    struct AnimatorSlot {
        int32_t& operator()(Animator& a) const;
    };
    struct PlayerSlot {
        int32_t& operator()(TimelinePlayer& p) const;
    };
    LiveList<Animator, AnimatorSlot> animators_;
    LiveList<TimelinePlayer, PlayerSlot> players_;
};

} // namespace engine
