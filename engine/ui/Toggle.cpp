/*
 * Sets and flips a switch, raising its event on a real change.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/UiEventCodec.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // Stored before the event, so a listener reads the new state, and setting that same state
    // again from there does nothing.
    isOn_ = on;
    onValueChanged.Invoke(on);
}

bool Toggle::Click() {
    if (!CanBePressed()) return false;
    SetIsOn(!isOn_);
    return true;
}

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
    t.Base<Selectable>()
        .Field("isOn", &Toggle::isOn_)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOn", &Toggle::SetIsOn)
        .Method("Click", &Toggle::Click);
}

} // namespace engine
