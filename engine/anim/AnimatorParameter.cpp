/*
 * Gives the parameter types their names and describes a parameter's fields to the type builder.
 */
#include "engine/anim/AnimatorParameter.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

std::span<const EnumName> NamesOf(AnimatorControllerParameterType) {
    // The names stand in the enum's order, and the array is static because the returned span only
    // points at it.
    static constexpr auto names = NumberedNames({"Float", "Int", "Bool", "Trigger"});
    return names;
}

void AnimatorParameter::Reflect(TypeBuilder<AnimatorParameter>& t) {
    t.Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("defaultFloat", &AnimatorParameter::defaultFloat)
        .Field("defaultInt", &AnimatorParameter::defaultInt)
        .Field("defaultBool", &AnimatorParameter::defaultBool);
}

} // namespace engine
