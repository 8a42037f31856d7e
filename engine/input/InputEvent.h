#pragma once

#include <string>

#include "engine/core/EnumName.h"
#include "engine/core/TypeIdentity.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class InputAction {
    PressKey,
    ReleaseKey,
    PressButton,
    ReleaseButton,
    SetAxis,
    MoveMouse,
    PressMouse,
    ReleaseMouse,
    BeginTouch,
    MoveTouch,
    EndTouch,
    CancelTouch
};

std::span<const EnumName> NamesOf(InputAction);
const char* InputActionName(InputAction action);

// One scripted change of the input, stamped with a frame or a time counted from the start of its
// script (frame 0 and time 0 are the first frame the script plays). In content:
//   {"frame": 3, "action": "PressKey", "key": "Space"}
//   {"time": 0.5, "action": "BeginTouch", "finger": 0, "position": [120, 300]}
struct InputEvent {
    int frame = -1;
    float time = -1;
    InputAction action = InputAction::PressKey;
    KeyCode key = KeyCode::None;
    std::string name; // button or axis
    float value = 0;  // axis value
    int finger = 0;
    int button = 0; // mouse button: 0 left, 1 right, 2 middle
    Vector2 position;
    // Set by the virtual-input layer: an on-screen control, kept apart from the real device.
    bool isVirtual = false;

    static InputEvent Key(KeyCode key, bool down);
    static InputEvent Button(std::string name, bool down);
    static InputEvent Axis(std::string name, float value);
    static InputEvent Mouse(int button, bool down);
    static InputEvent MouseMove(Vector2 position);
    static InputEvent TouchBegin(int finger, Vector2 position);
    static InputEvent TouchMove(int finger, Vector2 position);
    static InputEvent TouchEnd(int finger, bool canceled = false);

    // What is wrong with the event, or empty; names the field so content errors point at it.
    std::string Problem() const;

    static void Reflect(TypeBuilder<InputEvent>& t);
};

} // namespace engine
