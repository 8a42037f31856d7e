/*
 * Passes animation events on to Black: two switch its loading indicator, and the third starts the
 * scene load.
 */
#include "game/app/BlackAnimatorEvent.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/GameObject.h"
#include "game/app/Black.h"

namespace game {

void BlackAnimatorEvent::Reflect(engine::TypeBuilder<BlackAnimatorEvent>& t) {
    t.Field("black", &BlackAnimatorEvent::black)
        .Method("ActivateLoadingIndicator", &BlackAnimatorEvent::ActivateLoadingIndicator)
        .Method("DeActivateLoadingIndicator", &BlackAnimatorEvent::DeActivateLoadingIndicator)
        .Method("GoToScene", &BlackAnimatorEvent::GoToScene);
}

// Either reference may be empty, the fade or its indicator; then nothing happens.
void BlackAnimatorEvent::ShowLoading(bool shown) {
    Black* b = black.get();
    if (engine::GameObject* indicator = b ? b->loading.get() : nullptr) indicator->SetActive(shown);
}

void BlackAnimatorEvent::ActivateLoadingIndicator() {
    ShowLoading(true);
}

void BlackAnimatorEvent::DeActivateLoadingIndicator() {
    ShowLoading(false);
}

// Loads whatever name Black holds, so BlackIn must have stored it before the animation reaches
// this event.
void BlackAnimatorEvent::GoToScene() {
    if (Black* b = black.get()) b->GotoScene();
}

} // namespace game
