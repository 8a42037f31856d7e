/*
 * Runs a button's calls when it can be pressed, and reflects both the calls and Click itself under
 * their names.
 */
#include "engine/ui/Button.h"

#include "engine/ui/UiEventCodec.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

bool Button::Click() {
    if (!CanBePressed()) return false;
    onClick.Invoke();
    return true;
}

void Button::Reflect(TypeBuilder<Button>& t) {
    t.Base<Selectable>().Field("onClick", &Button::onClick).Method("Click", &Button::Click);
}

} // namespace engine
