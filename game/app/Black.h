#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeIdentity.h"

namespace engine {
class Animator;
class GameObject;
class Label;
} // namespace engine

namespace game {

// The full-screen fade and scene loader that the root object carries across scene loads.
class Black : public engine::Component {
public:
    engine::Ref<engine::Animator> blackAnimator;
    engine::Ref<engine::GameObject> loading;
    engine::Ref<engine::Label> loadingText;
    std::string sceneName;

    void BlackIn(const std::string& sceneN);
    void BlackOut();
    void BlackDef();
    void OpenScene(const std::string& sceneN);
    void GotoScene();

    void OnDisable() override;

    // True from a load's start until the new scene is there.
    bool isLoading() const { return loading_; }

    static void Reflect(engine::TypeBuilder<Black>& t);

private:
    void ShowFade();
    void Open();
    engine::Routine OpenAfterTheFirstFrame();
    engine::Routine LoadRoutine();

    bool loading_ = false;
    // An "OUT" is due at the next frame.
    bool openPending_ = false;
};

} // namespace game
