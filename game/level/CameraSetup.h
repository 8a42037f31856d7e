#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/level/CamSetup.h"

namespace game {

// The camera values of a stage.
class CameraSetup : public engine::Component {
public:
    std::shared_ptr<CamSetup> camSetup = std::make_shared<CamSetup>();

    static void Reflect(engine::TypeBuilder<CameraSetup>& t);
};

} // namespace game
