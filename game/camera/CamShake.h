#pragma once

#include "engine/core/Component.h"

namespace game {

// Camera shake.
class CamShake : public engine::Component {};

} // namespace game
