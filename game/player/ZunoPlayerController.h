#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

// The player character's controller.
class ZunoPlayerController : public engine::Component {
public:
    float groundYPos = 0;
    engine::Ref<engine::Transform> _myTransform;

    void Setup();
    void OptionSelected(int optionId);
    void ReturnToStartPosition();

    int setups = 0;
    int returns = 0;
    std::vector<int> selected;

    static void Reflect(engine::TypeBuilder<ZunoPlayerController>& t);
};

} // namespace game
