#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "game/level/EventingScript.h"

namespace game {

// A timeline of stage events: one per child, fired in child order, once each.
class TimeLineEvents : public engine::Component {
public:
    std::vector<engine::Ref<EventingScript>> eventingScripts;
    int currentEventInd = 0;

    void Awake() override;
    void ExecuteNextEvent();

    static void Reflect(engine::TypeBuilder<TimeLineEvents>& t);
};

} // namespace game
