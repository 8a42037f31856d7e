/*
 * Holds the data of one aiming spot: plain values, three shared clips and a transform to follow.
 */
#pragma once

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace game {

// An authored first-person aiming spot of a level; kept so that authored data loads.
class FPSTarget : public engine::Component {
public:
    engine::Vector2 clampValue;
    // While this is false, dynamicCrouchValue can still hold a number.
    bool dynamicCrouch = false;
    float dynamicCrouchValue = 0;
    engine::Vector3 fpsPosition;
    float headLookAtWeight = 0;
    engine::Vector3 colliderCenter;
    float colliderHeight = 0;
    // The clips start out null, so code that uses them has to allow for spots without an override.
    std::shared_ptr<engine::AnimationClip> idleOverride;
    std::shared_ptr<engine::AnimationClip> deathOverride;
    std::shared_ptr<engine::AnimationClip> backToNormal;
    // A Ref, empty by default.
    engine::Ref<engine::Transform> followObject;

    static void Reflect(engine::TypeBuilder<FPSTarget>& t);
};

} // namespace game
