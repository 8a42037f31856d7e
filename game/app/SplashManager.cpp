/*
 * Shows the splash while the next scene loads. Awake prepares the frame rate, logos and render
 * profile and starts the Loading coroutine, which loads the scene but holds back its activation.
 * LoadMenu raises a flag that Update turns into the fade, and ActivateScene lets the loaded scene
 * in. That request and the start of the load may come in either order, because activationAsked_
 * remembers an early one.
 */
#include "game/app/SplashManager.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/Application.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/app/QualityManager.h"
#include "game/data/GameConfig.h"
#include "game/data/GameDatas.h"

namespace game {

void SplashManager::Reflect(engine::TypeBuilder<SplashManager>& t) {
    t.Field("blackOut", &SplashManager::blackOut)
        .Field("loadingText", &SplashManager::loadingText)
        .Field("canActivateScene", &SplashManager::canActivateScene)
        .Field("gameConfig", &SplashManager::gameConfig)
        .Field("gameData", &SplashManager::gameData)
        .Field("velbrookLogo", &SplashManager::velbrookLogo)
        .Field("tamsenLogo", &SplashManager::tamsenLogo)
        .Field("quorrelLogo", &SplashManager::quorrelLogo)
        .Field("nextScene", &SplashManager::nextScene)
        .Method("LoadMenu", &SplashManager::LoadMenu)
        .Method("ActivateScene", &SplashManager::ActivateScene);
}

void SplashManager::Awake() {
    engine::Application::SetTargetFrameRate(60);
    engine::QualitySettings::SetVSyncCount(0);
    if (engine::GameObject* fade = blackOut.get()) fade->SetActive(false);
    if (auto env = engine::Resources::Load("SplashEnv")) engine::Instantiate(env);
    ShowLogos();
    canActivateScene = false;
    StartCoroutine(Loading());
    if (gameConfig) QualityManager::ApplyProfile(gameConfig->splashRPs, "splashRPs");
}

void SplashManager::ShowLogos() {
    if (!gameConfig) return;
    const Publisher publisher = gameConfig->publisher;
    const std::pair<Publisher, engine::Image*> logos[] = {{Publisher::Velbrook, velbrookLogo.get()},
                                                          {Publisher::Tamsen, tamsenLogo.get()},
                                                          {Publisher::Quorrel, quorrelLogo.get()}};
    // NoPublisher counts as known although no logo belongs to it, so the last loop then hides all
    // three logos.
    bool known = publisher == Publisher::NoPublisher;
    for (const auto& [owner, logo] : logos) known = known || owner == publisher;
    // A publisher this build does not know leaves the logos as the scene has them.
    if (!known) return;
    for (const auto& [owner, logo] : logos)
        if (logo) logo->gameObject().SetActive(owner == publisher);
}

engine::Routine SplashManager::Loading() {
    co_await engine::NextFrame{};
    asyncOperation = engine::SceneManager::For(engine::World::Current()).LoadSceneAsync(nextScene);
    // An ActivateScene call made before this point finds no operation to release; its flag is
    // applied here, otherwise the request would be lost.
    asyncOperation->allowSceneActivation = activationAsked_;
    while (!asyncOperation->isDone() && !asyncOperation->failed()) {
        // From 0.9 upwards the text reports ready, yet the loop keeps going until the operation is
        // done or has failed.
        if (engine::Label* text = loadingText.get())
            text->text = asyncOperation->progress() >= 0.9f ? "Game is ready..." : "Fun is loading...";
        co_await engine::NextFrame{};
    }
}

void SplashManager::Update() {
    engine::GameObject* fade = blackOut.get();
    // canActivateScene stays set once raised, so the activeSelf test is what keeps the fade from
    // being switched on again every frame.
    if (canActivateScene && fade && !fade->activeSelf()) fade->SetActive(true);
}

void SplashManager::LoadMenu() {
    canActivateScene = true;
}

void SplashManager::ActivateScene() {
    activationAsked_ = true;
    if (asyncOperation) asyncOperation->allowSceneActivation = true;
}

} // namespace game
