#pragma once

#include <string>

#include "engine/core/EnumName.h"
#include "engine/core/TypeIdentity.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };
std::span<const EnumName> NamesOf(AnimatorControllerParameterType);

// A value the state machine's conditions read: {"name": "Speed", "type": "Float", "defaultFloat": 1}.
struct AnimatorParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false; // also a trigger that starts set

    static void Reflect(TypeBuilder<AnimatorParameter>& t);
};

} // namespace engine
