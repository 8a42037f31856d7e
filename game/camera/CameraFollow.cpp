#include "game/camera/CameraFollow.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

using namespace engine;

void CameraFollow::Reflect(engine::TypeBuilder<CameraFollow>& t) {
    t.Field("_defaultCamSetup", &CameraFollow::_defaultCamSetup)
        .Field("dampMultiplier", &CameraFollow::dampMultiplier);
}

} // namespace game
