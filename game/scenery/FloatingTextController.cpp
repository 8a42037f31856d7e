/*
 * Gives the type an empty reflection entry; its two references are static members outside it.
 */
#include "game/scenery/FloatingTextController.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

void FloatingTextController::Reflect(engine::TypeBuilder<FloatingTextController>&) {}

} // namespace game
