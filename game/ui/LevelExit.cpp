#include "game/ui/LevelExit.h"

#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ReviewPrompt.h"

namespace game {

void LeaveLevel(const std::string& sceneName) {
    engine::SceneManager::For(engine::World::Current()).LoadScene(sceneName);
}

void AskForRating() {
    engine::Platform::reviewPrompt().RequestReview();
}

} // namespace game
