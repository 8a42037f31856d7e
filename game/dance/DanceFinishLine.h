#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// A trigger volume at the end of a dance course: when the dancing couple (the object carrying the
// swipe controller) enters it, the stage event beside it fires once, the couple and the meter stop
// there and the volume goes.
class DanceFinishLine : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<DanceFinishLine>& t);
};

} // namespace game
