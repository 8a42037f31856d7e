#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeIdentity.h"

namespace game {

class EventingScript;

// A trigger volume at the end of a dance course: when the dancing couple (the object carrying the
// swipe controller) enters it, the couple and the meter stop there and the volume goes. The dance
// is won unless the heart has run empty: a meter at or under failScore fires failEvent (a stage
// event that fails the level, with its own sound) in place of the stage event beside the line.
class DanceFinishLine : public engine::Component {
public:
    engine::Ref<EventingScript> failEvent;
    float failScore = 0;

    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<DanceFinishLine>& t);
};

} // namespace game
