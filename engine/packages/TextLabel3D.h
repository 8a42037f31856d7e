#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Color.h"

namespace engine {

// Text shown in the 3D scene at the object's place (a score over a gate, a floating number). The
// window draws it upright, facing the screen, under the HUD; headless runs keep the text for tests.
class TextLabel3D : public Component {
public:
    std::string text;
    Color color = Color::white();
    float fontSize = 36; // hundredths of a world unit, the height of a line

    void SetText(std::string value) { text = std::move(value); }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<TextLabel3D>& t);

private:
    friend class RenderWorld;
    int32_t renderSlot_ = -1; // place in the render world's list of its kind
};

} // namespace engine
