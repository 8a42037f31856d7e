/*
 * Ties the transition's names to its members for the type builder, from its end states and
 * conditions to its timing and interruption rules. The defaults come from the struct's
 * initialisers and are not repeated here.
 */
#include "engine/anim/AnimatorTransition.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void AnimatorTransition::Reflect(TypeBuilder<AnimatorTransition>& t) {
    t.Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("exitTime", &AnimatorTransition::exitTime)
        .Field("duration", &AnimatorTransition::duration)
        .Field("offset", &AnimatorTransition::offset)
        .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf)
        .Field("interruptionSource", &AnimatorTransition::interruptionSource);
}

} // namespace engine
