#pragma once

#include "engine/core/Component.h"

namespace game {

// A damped follow of the camera.
class CameraSmoothFollowZuno : public engine::Component {};

} // namespace game
