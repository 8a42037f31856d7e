#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Spot, Directional, Point };
enum class LightShadows { None, Hard, Soft };

// A light; headless, its values are only kept for a viewer and for game code that reads them.
// Switching it off is the component's enabled flag.
class Light : public Component {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;     // point and spot lights
    float spotAngle = 30; // degrees
    LightShadows shadows = LightShadows::None;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Light>& t);

private:
    friend class RenderWorld;
    int32_t renderSlot_ = -1; // place in the render world's list of its kind
};

} // namespace engine
