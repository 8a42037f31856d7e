#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "game/level/Eventing.h"

namespace game {

class GameManager;

// A stage event: fires its Eventing record and the effect components beside it. Fired by an "AO"
// volume the player enters, by the end of a stage and by a timeline.
class EventingScript : public engine::Component {
public:
    Eventing eventing;
    engine::Ref<GameManager> _gameManager;

    void Start() override;
    // At level start: hides the objects the event switches on. The game manager is not kept.
    void SetupE(GameManager* gpm);
    void ExecuteEvents();

    static void Reflect(engine::TypeBuilder<EventingScript>& t);
};

} // namespace game
