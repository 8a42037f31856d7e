#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "game/level/CamSetup.h"
#include "game/player/ZunoPlayerController.h"

namespace game {

// The follow camera rig.
class CameraFollow : public engine::Component {
public:
    engine::Ref<ZunoPlayerController> _player;
    std::shared_ptr<CamSetup> _defaultCamSetup;
    std::shared_ptr<CamSetup> _currentCamSetup;
    // Extra factor on the position smoothing; the dance raises it once the player starts.
    float dampMultiplier = 1;

    void Setup(ZunoPlayerController* player) { _player = player; }
    void SetCamControlValues(const std::shared_ptr<CamSetup>& setup) { _currentCamSetup = setup; }

    static void Reflect(engine::TypeBuilder<CameraFollow>& t);
};

} // namespace game
