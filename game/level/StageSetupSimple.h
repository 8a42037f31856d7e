#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeIdentity.h"

namespace game {

class EventingScript;

// On each stage root: the stage's music, content and success events.
class StageSetupSimple : public engine::Component {
public:
    int musicType = 0;
    engine::Ref<engine::GameObject> stageObjects;
    engine::Ref<EventingScript> eventing;

    static void Reflect(engine::TypeBuilder<StageSetupSimple>& t);
};

} // namespace game
