#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

// Where a UI element sits: anchors as fractions of the parent element's rectangle (the screen for a
// top element), a size added to the anchors' span and a position of the pivot from the anchors.
// Sizes and positions are in units of the portrait phone the layouts are authored for
// (1080 × 1920): on another screen they scale by canvasScale(), so a layout keeps its look.
//   {"type": "UIRect", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
//    "anchoredPosition": [40, -40], "sizeDelta": [200, 80]}}
class UIRect : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};

    // Around the pivot, in the element's own units.
    Rect rect() const;
    // On the screen, in pixels from the bottom left, as drawn and pressed: the element's own scale
    // and its parents' apply about their pivots.
    Rect ScreenRect() const;
    // The product of the element's scale and its parents' (text grows with it).
    Vector2 shownScale() const;
    // Screen pixels per layout unit: the geometric mean of the width and height ratios to the
    // reference screen, 1 on it.
    float canvasScale() const;

    static void Reflect(TypeBuilder<UIRect>& t);

private:
    // In layout units, from the bottom left of the screen.
    Rect CanvasRect() const;
    Rect ScaledCanvasRect() const;
    Rect ParentRect() const;
};

} // namespace engine
