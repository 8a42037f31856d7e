#include "engine/ui/UIScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIRect.h"

namespace engine {

namespace {
void Walk(const Transform& t, std::vector<UIRect*>& out) {
    if (!t.gameObject().activeSelf()) return;
    if (UIRect* r = t.gameObject().GetComponent<UIRect>()) out.push_back(r);
    for (const Transform* child : t.children()) Walk(*child, out);
}
} // namespace

void UIScreen::InDrawOrder(const World& world, std::vector<UIRect*>& out) {
    out.clear();
    for (const auto& go : world.objects())
        if (!go->transform().parent()) Walk(go->transform(), out);
}

Graphic* UIScreen::Raycast(const World& world, Vector2 point) {
    thread_local std::vector<UIRect*> rects;
    InDrawOrder(world, rects);
    for (auto it = rects.rbegin(); it != rects.rend(); ++it) {
        GameObject& go = (*it)->gameObject();
        Graphic* g = go.GetComponent<Graphic>();
        if (!g || !g->isActiveAndEnabled() || !g->raycastTarget) continue;
        if (!(*it)->ScreenRect().Contains(point)) continue;
        if (!CanvasGroup::AllowsRaycasts(go)) continue;
        return g;
    }
    return nullptr;
}

Selectable* UIScreen::PressTarget(Graphic* hit) {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (Selectable* s = t->gameObject().GetComponent<Selectable>(); s && s->isActiveAndEnabled())
            return s;
    return nullptr;
}

} // namespace engine
