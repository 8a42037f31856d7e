#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// After every other update of the frame, moves its object toward a point 32 units below the
// followed object by at most `interested` units (a step per frame, not per second).
class FollowObject : public engine::Component {
public:
    engine::Ref<engine::GameObject> following;
    float interested = 0;

    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<FollowObject>& t);
};

} // namespace game
