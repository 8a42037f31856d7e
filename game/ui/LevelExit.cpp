#include "game/ui/LevelExit.h"

#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ReviewPrompt.h"
#include "game/app/Black.h"
#include "game/app/RateUs.h"
#include "game/data/ZunoPrefab.h"

namespace game {

void LeaveLevel(const std::string& sceneName) {
    // Through the fade when the root object carries one; a bare level scene (tests, tools) loads
    // straight away.
    ZunoPrefab* root = engine::FindObjectOfType<ZunoPrefab>();
    if (Black* black = root ? root->black.get() : nullptr) {
        black->BlackIn(sceneName);
        return;
    }
    engine::SceneManager::For(engine::World::Current()).LoadScene(sceneName);
}

void OpenOutsideLevel(ZunoPrefab& root) {
    if (engine::GameObject* hud = root.gameUI.get()) hud->SetActive(false);
    if (Black* black = root.black.get()) black->BlackOut();
}

void AskForRating() {
    if (RateUs* rateUs = engine::FindObjectOfType<RateUs>()) return rateUs->CallRateUs();
    engine::Platform::reviewPrompt().RequestReview();
}

} // namespace game
