#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// On the splash's closing fade: its animation's event lets the loaded scene replace the splash.
class SplashBlackOutEvent : public engine::Component {
public:
    void ActivateScene();

    static void Reflect(engine::TypeBuilder<SplashBlackOutEvent>& t);
};

} // namespace game
