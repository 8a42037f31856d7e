#include "game/app/Black.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/anim/Animator.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"

namespace game {

void Black::Reflect(engine::TypeBuilder<Black>& t) {
    t.Field("blackAnimator", &Black::blackAnimator)
        .Field("loading", &Black::loading)
        .Field("loadingText", &Black::loadingText)
        .Field("sceneName", &Black::sceneName)
        .Method("BlackIn", &Black::BlackIn)
        .Method("BlackOut", &Black::BlackOut)
        .Method("BlackDef", &Black::BlackDef)
        .Method("OpenScene", &Black::OpenScene)
        .Method("GotoScene", &Black::GotoScene);
}

void Black::OnDisable() {
    // Switching the root off ends the load routine.
    loading_ = false;
}

void Black::ShowFade() {
    if (engine::Animator* a = blackAnimator.get()) a->gameObject().SetActive(true);
}

void Black::BlackIn(const std::string& sceneN) {
    ShowFade();
    openPending_ = false;
    sceneName = sceneN;
    if (engine::Animator* a = blackAnimator.get()) a->SetTrigger("IN");
}

void Black::BlackOut() {
    ShowFade();
    // Called as a scene starts, before it has drawn: the fade opens from the frame after, so the
    // scene's first frame is drawn behind the closed fade and nothing half-built shows.
    if (!gameObject().activeInHierarchy()) {
        Open();
        return;
    }
    openPending_ = true;
    StartCoroutine(OpenAfterTheFirstFrame());
}

engine::Routine Black::OpenAfterTheFirstFrame() {
    co_await engine::NextFrame{};
    // A fade to the next scene begun in the meantime keeps it closed.
    if (openPending_) Open();
}

void Black::Open() {
    openPending_ = false;
    if (engine::Animator* a = blackAnimator.get()) a->SetTrigger("OUT");
}

void Black::BlackDef() {
    ShowFade();
}

void Black::OpenScene(const std::string& sceneN) {
    sceneName = sceneN;
    GotoScene();
}

void Black::GotoScene() {
    // A second press of a level-end button while the fade runs must not load the scene twice.
    if (loading_) return;
    loading_ = true;
    StartCoroutine(LoadRoutine());
}

engine::Routine Black::LoadRoutine() {
    co_await engine::NextFrame{};
    auto op = engine::SceneManager::For(engine::World::Current()).LoadSceneAsync(sceneName);
    // A scene that does not load is logged by the scene manager, and the current one stays.
    while (op && !op->isDone() && !op->failed()) co_await engine::NextFrame{};
    loading_ = false;
}

} // namespace game
