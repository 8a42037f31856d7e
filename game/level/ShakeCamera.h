#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

// A stage's camera shake; set up at level start.
class ShakeCamera : public engine::Component {
public:
    bool setUp = false;
    void SetupSC() { setUp = true; }

    static void Reflect(engine::TypeBuilder<ShakeCamera>& t) { t.Method("SetupSC", &ShakeCamera::SetupSC); }
};

} // namespace game
