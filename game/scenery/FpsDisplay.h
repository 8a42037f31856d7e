#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "engine/ui/Label.h"

namespace game {

// Shows the real frame rate, averaged over each update interval, on the label beside it.
class FpsDisplay : public engine::Component {
public:
    float updateInterval = 0.5f;
    float accum = 0;
    float frames = 0;
    float timeleft = 0;
    engine::Ref<engine::Label> label;

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<FpsDisplay>& t);
};

} // namespace game
