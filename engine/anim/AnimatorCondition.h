#pragma once

#include <string>

#include "engine/core/TypeIdentity.h"

namespace engine {

// If/IfNot test bools (If also triggers); Greater/Less floats and ints; Equals/NotEqual ints.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// {"parameter": "Speed", "mode": "Greater", "threshold": 0.1}
struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;

    static void Reflect(TypeBuilder<AnimatorCondition>& t);
};

} // namespace engine
