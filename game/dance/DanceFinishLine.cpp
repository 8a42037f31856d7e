/*
 * Settles the dance as the couple enters: the score is read first, one event script at most runs,
 * and only then are the controller, the meter and the line switched off.
 */
#include "game/dance/DanceFinishLine.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/dance/Relationship.h"
#include "game/dance/SwipeController.h"
#include "game/level/EventingScript.h"

namespace game {

void DanceFinishLine::Reflect(engine::TypeBuilder<DanceFinishLine>& t) {
    t.Field("failEvent", &DanceFinishLine::failEvent).Field("failScore", &DanceFinishLine::failScore);
}

void DanceFinishLine::OnTriggerEnter(engine::Collider& other) {
    auto* couple = other.GetComponentInParent<ZunoInput::SwipeController>();
    if (!couple) return;
    Dancer::Relationship* meter = engine::FindObjectOfType<Dancer::Relationship>();
    // The limit itself loses: with failScore 10, a score of 10 fails and 11 wins. Without a meter
    // or a failEvent the dance counts as won.
    const bool lost = meter && failEvent && meter->CurrentRelationshipScore() <= failScore;
    if (EventingScript* events = lost ? failEvent.get() : GetComponent<EventingScript>())
        events->ExecuteEvents();
    // The couple stops on the line and the meter with it: its value there is the dance's result.
    couple->SetEnabled(false);
    if (meter) meter->SetEnabled(false);
    gameObject().SetActive(false);
}

} // namespace game
