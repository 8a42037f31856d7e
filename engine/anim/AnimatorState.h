#pragma once

#include <string>
#include <vector>

#include "engine/core/TypeIdentity.h"

namespace engine {

// A state of a layer: the clip it plays (by name, from the controller's clips; none is allowed),
// its speed, optionally multiplied by a float parameter, and its behaviours by component type.
struct AnimatorState {
    std::string name;
    std::string clip;
    float speed = 1;
    std::string speedParameter;
    std::vector<std::string> behaviours;

    static void Reflect(TypeBuilder<AnimatorState>& t);
};

} // namespace engine
