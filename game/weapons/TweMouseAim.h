#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace game {

// Turns its object, level, toward the point of the ground under the pointer.
class TweMouseAim : public engine::Component {
public:
    float lookSpeed = 0;
    int layers = -1;
    engine::Vector3 lookPoint;
    engine::Vector3 lookDirection;
    engine::Quaternion lookRotation = engine::Quaternion::identity();
    engine::Vector3 baseLocation;

    void Update() override;

    static void Reflect(engine::TypeBuilder<TweMouseAim>& t);
};

} // namespace game
