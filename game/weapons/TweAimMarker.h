#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// A HUD marker that sits where the player aims: the pointer, whose point on the ground the
// shooter turns to and fires along. It keeps to the screen's fractions rather than layout units,
// so it stays under the pointer on a screen of any shape.
class TweAimMarker : public engine::Component {
public:
    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<TweAimMarker>& t);
};

} // namespace game
