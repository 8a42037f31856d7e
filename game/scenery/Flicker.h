#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// Sinks its object: after a delay it slides from its reference object (the first of GFX) down to
// y = -3 below it over 4 seconds of game time, then switches itself off.
class Flicker : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> GFX;

    engine::Routine FlickerCoroutine(float delay);

    static void Reflect(engine::TypeBuilder<Flicker>& t);
};

} // namespace game
