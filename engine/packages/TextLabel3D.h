#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Color.h"

namespace engine {

// Text shown in the 3D scene at the object's place, facing along its forward axis (a score over a
// gate, a floating number). The viewer draws it; headless runs keep the text for tests.
class TextLabel3D : public Component {
public:
    std::string text;
    Color color = Color::white();
    float fontSize = 36;

    void SetText(std::string value) { text = std::move(value); }

    static void Reflect(TypeBuilder<TextLabel3D>& t);
};

} // namespace engine
