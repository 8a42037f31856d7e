#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Color.h"

namespace engine {

// What images and labels share: a colour and whether presses land on it.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // The colour's alpha times the alpha of every canvas group above.
    float EffectiveAlpha() const;

    static void Reflect(TypeBuilder<Graphic>& t);

protected:
    Graphic() = default;
};

} // namespace engine
