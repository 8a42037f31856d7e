#include "tests/game/GameFixture.h"

#include <algorithm>

#include "game/ui/UIManager.h"

namespace game::test {

UIManager* GameFixture::Hud() {
    return engine::FindObjectOfType<UIManager>();
}

int GameFixture::Count(const std::string& call) {
    const auto& calls = Hud()->calls;
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

} // namespace game::test
