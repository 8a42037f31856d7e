/*
 * Combines an element's own flag with its canvas groups. An element can be interactable yet not
 * pressable, when a group lets raycasts through.
 */
#include "engine/ui/Selectable.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

bool Selectable::CanBePressed() const {
    return isActiveAndEnabled() && IsInteractable() && CanvasGroup::AllowsRaycasts(gameObject());
}

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable);
}

} // namespace engine
