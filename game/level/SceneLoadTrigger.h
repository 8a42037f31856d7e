#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// A marker that reports each time it is switched on.
class SceneLoadTrigger : public engine::Component {
public:
    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<SceneLoadTrigger>&) {}
};

} // namespace game
