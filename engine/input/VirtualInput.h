#pragma once

#include <string>
#include <string_view>

#include "engine/input/KeyCode.h"

namespace engine {

// The layer on-screen controls feed and game code reads: a virtual axis or key adds to the real
// device, so a stick on the screen and the keyboard both steer, and the phone's back button
// (Escape) reaches GetKeyDown here as well as in Input.
//   float h = VirtualInput::GetAxis("Horizontal");
//   if (VirtualInput::GetKeyDown(KeyCode::Escape)) OpenClosePanel();
class VirtualInput {
public:
    VirtualInput() = delete;

    // Takes effect at once and holds until set again.
    static void SetAxis(std::string_view axisName, float value);
    // The virtual value plus the device's, within -1..1. A name only the virtual layer knows
    // reads its virtual value; a name nobody knows reads 0, with one warning.
    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName);

    // On-screen keys and buttons: pressed and released like real ones, from the next frame on.
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    static void PressButton(std::string name);
    static void ReleaseButton(std::string name);
    static bool GetButton(std::string_view buttonName);
    static bool GetButtonDown(std::string_view buttonName);
    static bool GetButtonUp(std::string_view buttonName);
};

} // namespace engine
