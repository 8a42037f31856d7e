#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// Began on the frame a finger lands, Moved or Stationary while it stays, Ended (or Canceled) on the
// frame it lifts; the touch is gone the frame after.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen. Positions are in pixels, origin at the bottom left, y up.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 rawPosition;   // where the finger landed
    Vector2 deltaPosition; // movement since the previous frame
    float deltaTime = 0;   // real time since the previous change of this touch
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

} // namespace engine
