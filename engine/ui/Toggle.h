#pragma once

#include "engine/core/TypeIdentity.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// An on/off switch; every change raises onValueChanged with the new state, unless it is set
// without notifying. A press flips it.
class Toggle : public Selectable {
public:
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    // A press: flips the state when it can be pressed (CanBePressed); false otherwise.
    bool Click();

    static void Reflect(TypeBuilder<Toggle>& t);

private:
    bool isOn_ = true;
};

} // namespace engine
