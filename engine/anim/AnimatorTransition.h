#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimatorCondition.h"
#include "engine/core/TypeIdentity.h"

namespace engine {

// Which transitions may cut into a transition while it blends: none, those of the state it left
// (Source), those of the state it enters (Destination), or both in the order named. Any-state
// transitions may then cut in too, before them.
enum class TransitionInterruptionSource {
    None,
    Source,
    Destination,
    SourceThenDestination,
    DestinationThenSource
};

// A way from one state ("AnyState" for every state) to another: all conditions must hold, and
// with hasExitTime the source state must also reach exitTime (normalised: 1 is the clip's end).
// duration (seconds) fades the curves from the pose at the switch into the new state; while it
// fades the layer takes no other transition, unless interruptionSource lets one cut in.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;
    float offset = 0;                 // normalised time the new state starts at
    bool canTransitionToSelf = false; // an AnyState transition may restart the state it leads to
    TransitionInterruptionSource interruptionSource = TransitionInterruptionSource::None;

    static void Reflect(TypeBuilder<AnimatorTransition>& t);
};

} // namespace engine
