#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// Keeps its object across scene loads.
class DoNotDestroy : public engine::Component {
public:
    void Awake() override;

    static void Reflect(engine::TypeBuilder<DoNotDestroy>&) {}
};

} // namespace game
