/*
 * Fades a graphic with its groups: a colour alpha of 0.5 under a group at 0.5 gives 0.25.
 */
#include "engine/ui/Graphic.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {

float Graphic::EffectiveAlpha() const {
    return color.a * CanvasGroup::GroupAlpha(gameObject());
}

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

} // namespace engine
