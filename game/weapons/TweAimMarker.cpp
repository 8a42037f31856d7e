/*
 * Places a HUD rect under the pointer by moving both of its anchors together, and leaves it where
 * it was when PointerThisFrame reports nothing.
 */
#include "game/weapons/TweAimMarker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIRect.h"
#include "game/weapons/TweMouseAim.h"

namespace game {

using namespace engine;

void TweAimMarker::Reflect(TypeBuilder<TweAimMarker>&) {}

void TweAimMarker::LateUpdate() {
    UIRect* rect = GetComponent<UIRect>();
    const auto pointer = TweMouseAim::PointerThisFrame();
    if (!rect || !pointer) return;
    // On a screen 1920 wide, x 480 gives 0.25; a pointer beyond the edge stops at it.
    const Vector2 at{std::clamp(pointer->x / static_cast<float>(Screen::width()), 0.0f, 1.0f),
                     std::clamp(pointer->y / static_cast<float>(Screen::height()), 0.0f, 1.0f)};
    rect->anchorMin = at;
    rect->anchorMax = at;
    rect->anchoredPosition = {};
}

} // namespace game
