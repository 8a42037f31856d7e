#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// Turns its object about its own up axis at 30 degrees per second of game time.
class HeartRotator : public engine::Component {
public:
    void Update() override;

    static void Reflect(engine::TypeBuilder<HeartRotator>& t);
};

} // namespace game
