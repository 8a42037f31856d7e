#pragma once

#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector3.h"

namespace engine {

// The input of the current world, as game code reads it. The state changes once a frame, before
// Update; Down and Up are true for exactly that one frame. With no world running everything reads
// as released.
//   Axes: "Horizontal", "Vertical" (arrows and A/D, W/S), "Mouse X", "Mouse Y".
//   Buttons: "Fire1" (left control, left mouse), "Fire2", "Fire3", "Jump" (space),
//   "Submit" (return), "Cancel" (escape).
// Screen positions are in pixels, origin at the bottom left, y up.
class Input {
public:
    Input() = delete;

    // Keyboard axes ease toward -1, 0 or 1 over a third of a second; a value set directly (a stick,
    // a script) is returned as it is. Unknown names read 0, with one warning each.
    static float GetAxis(std::string_view axisName);
    // Keyboard axes without easing: -1, 0 or 1.
    static float GetAxisRaw(std::string_view axisName);

    static bool GetButton(std::string_view buttonName);
    static bool GetButtonDown(std::string_view buttonName);
    static bool GetButtonUp(std::string_view buttonName);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    static Vector3 mousePosition();
    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static int touchCount();
    // A touch that is not there reads as a canceled touch, with one warning.
    static Touch GetTouch(int index);
    static std::vector<Touch> touches();
};

} // namespace engine
