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
    // Active, enabled and interactable: a press would reach it.
    bool CanBePressed() const { return isActiveAndEnabled() && IsInteractable(); }

    static void Reflect(TypeBuilder<Selectable>& t);

protected:
    Selectable() = default;
};

} // namespace engine
