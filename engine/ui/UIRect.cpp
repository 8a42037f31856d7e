#include "engine/ui/UIRect.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"

namespace engine {

Rect UIRect::ParentRect() const {
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (auto* r = p->gameObject().GetComponent<UIRect>()) return r->ScreenRect();
    RenderWorld* world = RenderWorld::Find(gameObject().world());
    float w = static_cast<float>(world ? world->screen.width : RenderWorld::kDefaultWidth);
    float h = static_cast<float>(world ? world->screen.height : RenderWorld::kDefaultHeight);
    return {0, 0, w, h};
}

Rect UIRect::rect() const {
    Rect parent = ParentRect();
    Vector2 span{(anchorMax.x - anchorMin.x) * parent.width, (anchorMax.y - anchorMin.y) * parent.height};
    Vector2 size = span + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect UIRect::ScreenRect() const {
    Rect parent = ParentRect();
    Vector2 lo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    Vector2 hi{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    Vector2 size = hi - lo + sizeDelta;
    Vector2 at{lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition.x,
               lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition.y};
    return {at.x - pivot.x * size.x, at.y - pivot.y * size.y, size.x, size.y};
}

void UIRect::Reflect(TypeBuilder<UIRect>& t) {
    t.Field("anchorMin", &UIRect::anchorMin)
        .Field("anchorMax", &UIRect::anchorMax)
        .Field("anchoredPosition", &UIRect::anchoredPosition)
        .Field("sizeDelta", &UIRect::sizeDelta)
        .Field("pivot", &UIRect::pivot);
}

} // namespace engine
