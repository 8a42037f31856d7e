#include "game/dance/DanceFinishLine.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/dance/Relationship.h"
#include "game/dance/SwipeController.h"
#include "game/level/EventingScript.h"

namespace game {

void DanceFinishLine::Reflect(engine::TypeBuilder<DanceFinishLine>&) {}

void DanceFinishLine::OnTriggerEnter(engine::Collider& other) {
    auto* couple = other.GetComponentInParent<ZunoInput::SwipeController>();
    if (!couple) return;
    if (EventingScript* events = GetComponent<EventingScript>()) events->ExecuteEvents();
    // The couple stops on the line and the meter with it: its value there is the dance's result.
    couple->SetEnabled(false);
    if (Dancer::Relationship* meter = engine::FindObjectOfType<Dancer::Relationship>())
        meter->SetEnabled(false);
    gameObject().SetActive(false);
}

} // namespace game
