#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {

class GameConfig;

// Starts the analytics service with the player's anonymous id when its object is created.
class AnalyticsBootstrap : public engine::Component {
public:
    std::shared_ptr<GameConfig> gameConfig;

    void Awake() override;

    static void Reflect(engine::TypeBuilder<AnalyticsBootstrap>& t);
};

} // namespace game
