#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace engine {

// What buttons, sliders and toggles share: whether the player may use them.
class Selectable : public Component {
public:
    bool interactable = true;

    // Its own flag, and no canvas group above says otherwise.
    bool IsInteractable() const;
    // Active, enabled, interactable, and no canvas group above lets presses through: a press would
    // reach it. The pointer, presses by name and Click all go by this.
    bool CanBePressed() const;
    // The pointer went down on it and is still held over it: it shows pressed until the pointer
    // is lifted or leaves it (UIPointer sets it).
    bool isPressed() const { return pressed_; }
    void SetPressed(bool pressed) { pressed_ = pressed; }

    static void Reflect(TypeBuilder<Selectable>& t);

protected:
    Selectable() = default;

private:
    bool pressed_ = false;
};

} // namespace engine
