#pragma once

#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

class Graphic;
class Selectable;
class UIRect;
class World;

// The UI as it lies on the screen. Elements are drawn by their canvas's sortingOrder (0 under no
// canvas), then in hierarchy order (root objects in the world's order, each parent before its
// children, children in order), so a later element lies over an earlier one. Only elements on
// active objects count.
class UIScreen {
public:
    UIScreen() = delete;

    // The UI rects on active objects, bottom first.
    static void InDrawOrder(const World& world, std::vector<UIRect*>& out);
    // The topmost enabled graphic that takes the pointer (raycastTarget, no canvas group above
    // letting presses through, under the point; point in screen pixels from the bottom left), or null.
    static Graphic* Raycast(const World& world, Vector2 point);
    static bool IsPointerOverUI(const World& world, Vector2 point) {
        return Raycast(world, point) != nullptr;
    }
    // The button, toggle or slider a press on that graphic is for: the first enabled one on its
    // object or above it, or null.
    static Selectable* PressTarget(Graphic* hit);
};

} // namespace engine
