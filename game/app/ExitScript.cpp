/*
 * Keeps one panel that starts hidden, flips it on a key press or a call by name, and offers the
 * call that quits the application.
 */
#include "game/app/ExitScript.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/input/VirtualInput.h"
#include "engine/render/Application.h"

namespace game {

void ExitScript::Reflect(engine::TypeBuilder<ExitScript>& t) {
    t.Field("exitPanel", &ExitScript::exitPanel)
        .Method("OpenClosePanel", &ExitScript::OpenClosePanel)
        .Method("ExitTheGame", &ExitScript::ExitTheGame);
}

void ExitScript::Awake() {
    if (engine::GameObject* panel = exitPanel.get()) panel->SetActive(false);
}

void ExitScript::Update() {
    if (engine::VirtualInput::GetKeyDown(engine::KeyCode::Escape)) OpenClosePanel();
}

void ExitScript::OpenClosePanel() {
    // Reads the panel's own state instead of keeping a flag, so it stays right if something else
    // shows or hides the panel.
    if (engine::GameObject* panel = exitPanel.get()) panel->SetActive(!panel->activeSelf());
}

void ExitScript::ExitTheGame() {
    engine::Application::Quit();
}

} // namespace game
