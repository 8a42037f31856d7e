/*
 * Works out where a UI element lies, from layout units to screen pixels. CanvasRect places it by
 * its anchors in ParentRect, which asks the nearest rect above for its own CanvasRect, so a lookup
 * climbs to the top element. ScaledCanvasRect then applies the transforms' scales, and ScreenRect
 * the canvas scale. Results are worked out afresh on each call.
 */
#include "engine/ui/UIRect.h"

#include "engine/reflect/TypeBuilder.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"

namespace engine {

namespace {
Vector2 ScreenSize(const World& world) {
    const RenderWorld* r = RenderWorld::Find(world);
    return {static_cast<float>(r ? r->screen.width : RenderWorld::kDefaultWidth),
            static_cast<float>(r ? r->screen.height : RenderWorld::kDefaultHeight)};
}
} // namespace

float UIRect::canvasScale() const {
    Vector2 size = ScreenSize(gameObject().world());
    // A screen twice the reference width at the reference height gives the square root of 2, about
    // 1.41.
    return std::sqrt(size.x / static_cast<float>(RenderWorld::kDefaultWidth) * size.y /
                     static_cast<float>(RenderWorld::kDefaultHeight));
}

Rect UIRect::ParentRect() const {
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (auto* r = p->gameObject().GetComponent<UIRect>()) return r->CanvasRect();
    Vector2 size = ScreenSize(gameObject().world());
    float scale = canvasScale();
    return {0, 0, size.x / scale, size.y / scale};
}

Rect UIRect::rect() const {
    Rect parent = ParentRect();
    Vector2 span{(anchorMax.x - anchorMin.x) * parent.width, (anchorMax.y - anchorMin.y) * parent.height};
    // With anchors 0 to 1 in a parent 1000 wide, a sizeDelta of -40 gives 960; a pivot of 0.5 then
    // puts the left edge at -480.
    Vector2 size = span + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect UIRect::CanvasRect() const {
    Rect parent = ParentRect();
    Vector2 lo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    Vector2 hi{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    Vector2 size = hi - lo + sizeDelta;
    Vector2 at{lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition.x,
               lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition.y};
    // Take anchors and pivot at (0, 1), position (40, -40) and size 200 by 80 in a 1080 by 1920
    // parent at the origin: the pivot lands on (40, 1880) and the bottom left corner on (40,
    // 1800).
    return {at.x - pivot.x * size.x, at.y - pivot.y * size.y, size.x, size.y};
}

Rect UIRect::ScaledCanvasRect() const {
    Rect c = CanvasRect();
    // Scale shows (a pulse, a panel popping in) without moving the layout: each element and each
    // element above it scales what it holds about its own pivot.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const auto* r = t->gameObject().GetComponent<UIRect>();
        if (!r) continue;
        Vector3 s = t->localScale();
        if (s.x == 1 && s.y == 1) continue;
        // The unscaled rectangle, since the scales of elements further up are applied in later
        // turns.
        Rect own = r->CanvasRect();
        Vector2 at{own.x + own.width * r->pivot.x, own.y + own.height * r->pivot.y};
        c = {at.x + (c.x - at.x) * s.x, at.y + (c.y - at.y) * s.y, c.width * s.x, c.height * s.y};
        // A negative scale mirrors the rectangle, so its origin moves to the other edge and the
        // width stays positive.
        if (c.width < 0) c = {c.x + c.width, c.y, -c.width, c.height};
        if (c.height < 0) c = {c.x, c.y + c.height, c.width, -c.height};
    }
    return c;
}

Vector2 UIRect::shownScale() const {
    Vector2 total{1, 1};
    for (const Transform* t = &transform(); t; t = t->parent())
        if (t->gameObject().GetComponent<UIRect>())
            total = {total.x * t->localScale().x, total.y * t->localScale().y};
    return total;
}

Rect UIRect::ScreenRect() const {
    Rect c = ScaledCanvasRect();
    float s = canvasScale();
    return {c.x * s, c.y * s, c.width * s, c.height * s};
}

void UIRect::Reflect(TypeBuilder<UIRect>& t) {
    t.Field("anchorMin", &UIRect::anchorMin)
        .Field("anchorMax", &UIRect::anchorMax)
        .Field("anchoredPosition", &UIRect::anchoredPosition)
        .Field("sizeDelta", &UIRect::sizeDelta)
        .Field("pivot", &UIRect::pivot);
}

} // namespace engine
