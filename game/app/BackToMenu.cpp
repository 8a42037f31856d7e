#include "game/app/BackToMenu.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/VirtualInput.h"
#include "game/app/Black.h"
#include "game/data/ZunoPrefab.h"
#include "game/ui/LevelExit.h"

namespace game {

void BackToMenu::Reflect(engine::TypeBuilder<BackToMenu>& t) {
    t.Method("MenuButton", &BackToMenu::MenuButton);
}

void BackToMenu::Start() {
    ZunoPrefab* root = engine::FindOnce(root_);
    if (!root) return;
    // The root object carries the HUD of the last level played, left on for the next one.
    if (engine::GameObject* hud = root->gameUI.get()) hud->SetActive(false);
    if (Black* black = root->black.get()) black->BlackOut();
}

void BackToMenu::Update() {
    if (engine::VirtualInput::GetKeyDown(engine::KeyCode::Escape)) MenuButton();
}

void BackToMenu::MenuButton() {
    // A second press while the fade runs would start the fade again.
    if (leaving_) return;
    leaving_ = true;
    engine::Time::SetTimeScale(1);
    LeaveLevel("Menu");
}

} // namespace game
