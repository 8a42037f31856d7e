#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeIdentity.h"

namespace game::Dancer {

// The dance shows its heart, not the duel's health bars, rival portrait and damage button, and
// hints at swiping. The HUD outlives the level, so the duel's parts that the dance hid come back
// when the dance goes (each level start sets the hints afresh).
class DanceHud : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<DanceHud>& t);

private:
    std::vector<engine::Ref<engine::GameObject>> hidden_;
};

} // namespace game::Dancer
