/*
 * Ties the state's names to its members for the type builder; the clip and behaviours are plain
 * strings at this level.
 */
#include "engine/anim/AnimatorState.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void AnimatorState::Reflect(TypeBuilder<AnimatorState>& t) {
    t.Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed)
        .Field("speedParameter", &AnimatorState::speedParameter)
        .Field("behaviours", &AnimatorState::behaviours);
}

} // namespace engine
