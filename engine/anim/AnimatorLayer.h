#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorTransition.h"
#include "engine/core/TypeIdentity.h"

namespace engine {

// One state machine of a controller. Layers run side by side; a later layer's curves override
// the ones below by its weight (the first layer always counts fully).
struct AnimatorLayer {
    std::string name;
    float weight = 1;
    std::string defaultState; // the first state when empty
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    static void Reflect(TypeBuilder<AnimatorLayer>& t);
};

} // namespace engine
