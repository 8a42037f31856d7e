#pragma once

#include <cstdint>
#include <vector>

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
    size_t animatorCount() const { return animators_.live; }

    static constexpr SystemId kId = SystemId::Animation;
    static constexpr PhaseSet kPhases = PhaseBit(FramePhase::Animation);
    void Run(FramePhase phase, World& world) override;

private:
    // A list that tolerates joins and leaves while it is walked: leaving leaves a hole, filled later.
    template <class T> struct SlotList {
        std::vector<T*> items;
        size_t live = 0;
        bool walking = false;
        void Add(T* t) {
            if (t->slot_ >= 0) return;
            t->slot_ = static_cast<int32_t>(items.size());
            items.push_back(t);
            ++live;
        }
        void Remove(T* t) {
            if (t->slot_ < 0) return;
            items[static_cast<size_t>(t->slot_)] = nullptr;
            t->slot_ = -1;
            --live;
        }
        void Compact() {
            if (walking || live == items.size()) return;
            size_t w = 0;
            for (T* t : items)
                if (t) {
                    t->slot_ = static_cast<int32_t>(w);
                    items[w++] = t;
                }
            items.resize(w);
        }
        template <class F> void Walk(F&& f) {
            walking = true;
            const size_t n = items.size();
            for (size_t i = 0; i < n; ++i)
                if (T* t = items[i]) f(*t);
            walking = false;
            Compact();
        }
    };

    SlotList<Animator> animators_;
    SlotList<TimelinePlayer> players_;
};

} // namespace engine
