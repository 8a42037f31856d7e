#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeIdentity.h"

namespace game {
class UIManager;
}

namespace game::Dancer {

// The dance shows its heart, not the duel's health bars, rival portrait and damage button, and
// hints at swiping. The HUD outlives the level, so the duel's parts that the dance hid come back
// when the dance goes (each level start sets the hints afresh). The dance's own HUD, this object's
// children, steps aside while the pause menu or a level-end panel is up.
class DanceHud : public engine::Component {
public:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<DanceHud>& t);

private:
    engine::Ref<UIManager> hud_;
    std::vector<engine::Ref<engine::GameObject>> hidden_;
};

} // namespace game::Dancer
