#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// Switches its own object off a while after the scene asks.
class DeactivateMe : public engine::Component {
public:
    void DeactivateMeProc(float delay);

    static void Reflect(engine::TypeBuilder<DeactivateMe>& t);

private:
    engine::Routine DeactivateAfter(float delay);
};

} // namespace game
