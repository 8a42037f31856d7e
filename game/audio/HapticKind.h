#pragma once

#include "engine/platform/HapticsService.h"

namespace game {

// The game's haptic kinds are the platform's patterns, value for value (0 selection ... 9 none).
using HapticKind = engine::HapticPattern;

} // namespace game
