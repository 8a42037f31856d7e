/*
 * Registers a label's fields and its SetText method under the names authored content gives them,
 * on top of what Graphic registers for itself.
 */
#include "engine/ui/Label.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void Label::Reflect(TypeBuilder<Label>& t) {
    t.Base<Graphic>()
        .Field("text", &Label::text)
        .Field("fontSize", &Label::fontSize)
        .Field("alignment", &Label::alignment)
        .Field("outline", &Label::outline)
        .Field("outlineColor", &Label::outlineColor)
        .Field("backing", &Label::backing)
        .Method("SetText", &Label::SetText);
}

} // namespace engine
