#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// Every frame takes the position of one node and the heading (yaw) of another, either optional.
class FollowTransform : public engine::Component {
public:
    engine::Ref<engine::Transform> positionObj;
    engine::Ref<engine::Transform> rotationObj;

    void Update() override;

    static void Reflect(engine::TypeBuilder<FollowTransform>& t);
};

} // namespace game
