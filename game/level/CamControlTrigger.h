#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/level/CamSetup.h"

namespace game {

// On a trigger volume tagged "Cam": the camera values that apply while the player is inside.
class CamControlTrigger : public engine::Component {
public:
    std::shared_ptr<CamSetup> camSetup = std::make_shared<CamSetup>();

    static void Reflect(engine::TypeBuilder<CamControlTrigger>& t);
};

} // namespace game
