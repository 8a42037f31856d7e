/*
 * Opens the scene through the root object's fade at start, then waits for the button or key that
 * leads to the menu.
 */
#include "game/app/BackToMenu.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/VirtualInput.h"
#include "game/data/ZunoPrefab.h"
#include "game/ui/LevelExit.h"

namespace game {

void BackToMenu::Reflect(engine::TypeBuilder<BackToMenu>& t) {
    t.Method("MenuButton", &BackToMenu::MenuButton);
}

void BackToMenu::Start() {
    if (ZunoPrefab* root = engine::FindOnce(root_)) OpenOutsideLevel(*root);
}

void BackToMenu::Update() {
    if (engine::VirtualInput::GetKeyDown(engine::KeyCode::Escape)) MenuButton();
}

void BackToMenu::MenuButton() {
    // A second press while the fade runs would start the fade again.
    if (leaving_) return;
    // Nothing here clears the flag, so the first press is final for this component.
    leaving_ = true;
    // A paused or slowed scene must not carry its time scale into the fade and the menu.
    engine::Time::SetTimeScale(1);
    LeaveLevel("Menu");
}

} // namespace game
