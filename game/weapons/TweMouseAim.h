#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace game {

// Turns its object, level, toward the point of the ground under the pointer.
class TweMouseAim : public engine::Component {
public:
    // Where the player points this frame, in screen pixels: the first finger while one is down,
    // else the mouse when it moved or was pressed. None while the pointer rests, so that whatever
    // follows it stays put: on a phone the mouse never moves, and a lifted finger must leave the
    // aim where it was rather than send it back to where the mouse started.
    static std::optional<engine::Vector2> PointerThisFrame();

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
