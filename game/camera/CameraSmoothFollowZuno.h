#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Vector3.h"

namespace game {

// Makes its node trail a target node: critically damped in position, a slow turn in rotation.
class CameraSmoothFollowZuno : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    float movementTime = 1;
    float rotationSpeed = 0.1f;
    engine::Vector3 refPos;
    engine::Vector3 refRot;

    void Update() override;

    static void Reflect(engine::TypeBuilder<CameraSmoothFollowZuno>& t);
};

} // namespace game
