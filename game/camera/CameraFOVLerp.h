#pragma once

#include "engine/core/Component.h"

namespace game {

// Eases the camera's field of view.
class CameraFOVLerp : public engine::Component {};

} // namespace game
