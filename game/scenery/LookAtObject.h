#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// Turns its object toward another, damp times the frame time of the way each frame.
class LookAtObject : public engine::Component {
public:
    engine::Ref<engine::Transform> lookAtObj;
    float damp = 0;

    void Update() override;

    static void Reflect(engine::TypeBuilder<LookAtObject>& t);
};

} // namespace game
