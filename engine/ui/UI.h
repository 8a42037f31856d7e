#pragma once

#include <string_view>

namespace engine {

class Button;
class Slider;
class Toggle;

// Presses UI elements by the name of their object, as a player would: for tests and the headless
// runner. A name with slashes is a path from a root object ("Hud/PauseButton"). What cannot be
// pressed (missing, inactive, not interactable, under a group that lets presses through) is
// refused with a warning that says why.
class UI {
public:
    UI() = delete;

    // A button, or else a toggle, which flips.
    static bool Click(std::string_view name);
    static bool SetSliderValue(std::string_view name, float value);
    static bool SetToggle(std::string_view name, bool on);

    // The first active element of that kind on an object of that name, or null.
    static Button* FindButton(std::string_view name);
    static Slider* FindSlider(std::string_view name);
    static Toggle* FindToggle(std::string_view name);
};

} // namespace engine
