#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimatorCondition.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

// A way from one state ("AnyState" for every state) to another: all conditions must hold, and
// with hasExitTime the source state must also reach exitTime (normalised: 1 is the clip's end).
// duration (seconds) fades the curves from the pose at the switch into the new state.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;
    float offset = 0;                // normalised time the new state starts at
    bool canTransitionToSelf = true; // for AnyState transitions

    static void Reflect(TypeBuilder<AnimatorTransition>& t) {
        t.Field("from", &AnimatorTransition::from)
            .Field("to", &AnimatorTransition::to)
            .Field("conditions", &AnimatorTransition::conditions)
            .Field("hasExitTime", &AnimatorTransition::hasExitTime)
            .Field("exitTime", &AnimatorTransition::exitTime)
            .Field("duration", &AnimatorTransition::duration)
            .Field("offset", &AnimatorTransition::offset)
            .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
    }
};

} // namespace engine
