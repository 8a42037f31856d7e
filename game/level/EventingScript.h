#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

class GameManager;

// Runs a stage's events; the game manager hands it what it needs at level start.
class EventingScript : public engine::Component {
public:
    engine::Ref<GameManager> _gameManager;
    int executed = 0;

    void SetupE(GameManager* gameManager);
    void ExecuteEvents();

    static void Reflect(engine::TypeBuilder<EventingScript>& t);
};

} // namespace game
