/*
 * Passes a call that arrives by name on to the SplashManager found in the world; when there is
 * none, nothing happens.
 */
#include "game/app/SplashBlackOutEvent.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/World.h"
#include "game/app/SplashManager.h"

namespace game {

void SplashBlackOutEvent::Reflect(engine::TypeBuilder<SplashBlackOutEvent>& t) {
    t.Method("ActivateScene", &SplashBlackOutEvent::ActivateScene);
}

void SplashBlackOutEvent::ActivateScene() {
    if (SplashManager* splash = engine::FindObjectOfType<SplashManager>()) splash->ActivateScene();
}

} // namespace game
