#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/data/Enums.h"

namespace game {

// Switches the render quality for the kind of scene that starts.
class QualityManager : public engine::Component {
public:
    std::vector<SceneNames> applied;
    void SetQuality(SceneNames scene) { applied.push_back(scene); }
};

} // namespace game
