#pragma once

#include "engine/core/Component.h"

namespace game {

// Slow motion: owns the game-wide time scale while it runs.
class CamSlowMotionDelay : public engine::Component {};

} // namespace game
