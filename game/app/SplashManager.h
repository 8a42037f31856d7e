#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeIdentity.h"

namespace engine {
class AsyncOperation;
class GameObject;
class Image;
class Label;
} // namespace engine

namespace game {

class GameConfig;
class GameDatas;

// The splash: the publisher's logo, the next scene loading behind it, and the fade that opens it
// once the splash's own event allows.
class SplashManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> blackOut;
    engine::Ref<engine::Label> loadingText;
    std::shared_ptr<engine::AsyncOperation> asyncOperation;
    bool canActivateScene = false;
    std::shared_ptr<GameConfig> gameConfig;
    std::shared_ptr<GameDatas> gameData;
    engine::Ref<engine::Image> velbrookLogo, tamsenLogo, quorrelLogo;
    // The scene loaded behind the splash.
    std::string nextScene = "Level";

    void Awake() override;
    void Update() override;

    void LoadMenu();
    void ActivateScene();

    static void Reflect(engine::TypeBuilder<SplashManager>& t);

private:
    void ShowLogos();
    engine::Routine Loading();

    bool activationAsked_ = false; // asked before the load had started
};

} // namespace game
