/*
 * Ties the layer's names to its members for the type builder, so that settings, states and
 * transitions are described together.
 */
#include "engine/anim/AnimatorLayer.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void AnimatorLayer::Reflect(TypeBuilder<AnimatorLayer>& t) {
    t.Field("name", &AnimatorLayer::name)
        .Field("weight", &AnimatorLayer::weight)
        .Field("defaultState", &AnimatorLayer::defaultState)
        .Field("states", &AnimatorLayer::states)
        .Field("transitions", &AnimatorLayer::transitions);
}

} // namespace engine
