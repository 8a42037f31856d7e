#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// A kill volume: the player entering it is smashed at once, whatever its health.
class KillPlayer : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<KillPlayer>&) {}
};

} // namespace game
