#include "game/dance/DanceFinishLine.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/dance/SwipeController.h"
#include "game/level/EventingScript.h"

namespace game {

void DanceFinishLine::Reflect(engine::TypeBuilder<DanceFinishLine>&) {}

void DanceFinishLine::OnTriggerEnter(engine::Collider& other) {
    if (!other.GetComponentInParent<ZunoInput::SwipeController>()) return;
    if (EventingScript* events = GetComponent<EventingScript>()) events->ExecuteEvents();
    gameObject().SetActive(false);
}

} // namespace game
