#pragma once

#include "engine/core/TypeIdentity.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A button; a press runs its onClick calls in order.
//   {"type": "Button", "fields": {"onClick": [{"target": {"ref": "#hud"}, "component": "UIManager",
//    "method": "ChooseOption", "argument": 1}]}}
class Button : public Selectable {
public:
    UiEvent<> onClick;

    // A press: runs onClick when the button can be pressed (CanBePressed); false otherwise.
    bool Click();

    static void Reflect(TypeBuilder<Button>& t);
};

} // namespace engine
