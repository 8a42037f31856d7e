/*
 * Marks its own object to outlive scene loads on waking.
 */
#include "game/app/DoNotDestroy.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/World.h"

namespace game {

void DoNotDestroy::Awake() {
    engine::DontDestroyOnLoad(gameObject());
}

} // namespace game
