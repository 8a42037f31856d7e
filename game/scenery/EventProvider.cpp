/*
 * Ties a listener's subscription to its component's life: Awake calls the derived Subscribe, and
 * OnDestroy hands Unsubscribe to GameManager::QuitControl.
 */
#include "game/scenery/EventProvider.h"

#include "engine/reflect/TypeBuilder.h"

#include "game/level/GameManager.h"

namespace game {

void EventProvider::Reflect(engine::TypeBuilder<EventProvider>&) {}

void EventProvider::Awake() {
    Subscribe();
}

void EventProvider::OnDestroy() {
    GameManager::QuitControl([this] { Unsubscribe(); });
}

} // namespace game
