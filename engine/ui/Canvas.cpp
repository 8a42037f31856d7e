/*
 * Lets the canvas's sorting order be set through reflection.
 */
#include "engine/ui/Canvas.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("sortingOrder", &Canvas::sortingOrder);
}

} // namespace engine
