#include "game/level/TimeLineEvents.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace game {

void TimeLineEvents::Reflect(engine::TypeBuilder<TimeLineEvents>& t) {
    t.Field("eventingScripts", &TimeLineEvents::eventingScripts)
        .Field("currentEventInd", &TimeLineEvents::currentEventInd)
        .Method("ExecuteNextEvent", &TimeLineEvents::ExecuteNextEvent);
}

void TimeLineEvents::Awake() {
    eventingScripts.clear();
    engine::Transform& node = transform();
    for (int i = 0; i < node.childCount(); ++i) {
        engine::GameObject& child = node.GetChild(i)->gameObject();
        EventingScript* script = child.GetComponent<EventingScript>();
        // A beat without an event is skipped when its turn comes.
        if (!script) engine::Log::Warning("Timeline child '" + child.name + "' has no EventingScript");
        eventingScripts.emplace_back(script);
    }
}

void TimeLineEvents::ExecuteNextEvent() {
    if (currentEventInd < 0 || currentEventInd >= static_cast<int>(eventingScripts.size())) return;
    EventingScript* script = eventingScripts[static_cast<size_t>(currentEventInd)].get();
    // Advanced first: an event that calls the timeline again moves on instead of firing twice.
    ++currentEventInd;
    if (script) script->ExecuteEvents();
}

} // namespace game
