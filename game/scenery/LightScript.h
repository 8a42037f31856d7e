#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "engine/render/Light.h"

namespace game {

// A light that flames (its intensity wavers around where it started) or blinks (goes dark now and
// then and comes back), ticking ten times a second from half a second after creation.
class LightScript : public engine::Component {
public:
    engine::Ref<engine::Light> _light;
    bool blink = false;
    bool flame = false;
    float defaultInst = 0;

    void Awake() override;
    void FlameLight();
    void BlinkLight();

    static void Reflect(engine::TypeBuilder<LightScript>& t);
};

} // namespace game
