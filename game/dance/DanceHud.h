#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeIdentity.h"

namespace game::Dancer {

// The dance shows its heart, not the duel's health bars, rival portrait and damage button. The
// HUD outlives the level, so what the dance hid comes back when the dance goes.
class DanceHud : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<DanceHud>& t);

private:
    std::vector<engine::Ref<engine::GameObject>> hidden_;
};

} // namespace game::Dancer
