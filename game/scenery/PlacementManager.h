#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// Puts the opponent on its spot and seats the audience figures on drawn seats among the first three
// places, no two on one seat. Once before the first frame, and on every enabling when isEnableOn.
class PlacementManager : public engine::Component {
public:
    int audienceCount = 2;
    std::vector<engine::Ref<engine::GameObject>> places;
    std::vector<engine::Ref<engine::GameObject>> audiences;
    engine::Ref<engine::GameObject> opponent;
    engine::Ref<engine::GameObject> opponentPlace;
    bool isEnableOn = false;

    void OnEnable() override;
    void Start() override;
    void SetPreset();

    static void Reflect(engine::TypeBuilder<PlacementManager>& t);
};

} // namespace game
