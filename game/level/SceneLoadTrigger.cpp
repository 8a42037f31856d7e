/*
 * Writes a fixed info line to the log on enabling; it keeps no state and loads nothing.
 */
#include "game/level/SceneLoadTrigger.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/Log.h"

namespace game {

void SceneLoadTrigger::OnEnable() {
    engine::Log::Info("TRIGGER");
}

} // namespace game
