#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeIdentity.h"
#include "game/scenery/FloatingText.h"

namespace game {

// Holds, for the whole game, the floating text to copy and where texts go; no behaviour of its own.
class FloatingTextController : public engine::Component {
public:
    static inline engine::Ref<FloatingText> popupText;
    static inline engine::Ref<engine::Transform> transformx;

    static void Reflect(engine::TypeBuilder<FloatingTextController>& t);
};

} // namespace game
