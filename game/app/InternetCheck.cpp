/*
 * Polls every frame and switches its object off once online; nothing here switches it on again.
 */
#include "game/app/InternetCheck.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/GameObject.h"
#include "game/app/Utilitiess.h"

namespace game {

void InternetCheck::Update() {
    if (Utilitiess::InternetStatus()) gameObject().SetActive(false);
}

} // namespace game
