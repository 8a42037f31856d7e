#include "game/level/EventingScript.h"

#include "game/level/GameManager.h"

namespace game {

void EventingScript::Reflect(engine::TypeBuilder<EventingScript>& t) {
    t.Method("ExecuteEvents", &EventingScript::ExecuteEvents);
}

void EventingScript::SetupE(GameManager* gameManager) {
    _gameManager = gameManager;
}

void EventingScript::ExecuteEvents() {
    ++executed;
}

} // namespace game
