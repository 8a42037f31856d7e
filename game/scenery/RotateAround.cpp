/*
 * Hands the whole spin to one endless tween at the start, so there is no per-frame code here.
 */
#include "game/scenery/RotateAround.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/Transform.h"

#include "engine/packages/Tween.h"

namespace game {

using namespace engine;

void RotateAround::Reflect(TypeBuilder<RotateAround>&) {}

void RotateAround::Start() {
    // Linear easing keeps a steady 72 degrees per second, with no slowing where one turn meets the
    // next.
    TweenRotateBy(transform(), Vector3::up(), 360, 5, Space::World)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart);
}

} // namespace game
