/*
 * Maps a condition's three fields to the names they have in content, such as "parameter" and
 * "threshold".
 */
#include "engine/anim/AnimatorCondition.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void AnimatorCondition::Reflect(TypeBuilder<AnimatorCondition>& t) {
    t.Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
}

} // namespace engine
