/*
 * Lists the UI in drawing order and hit-tests it. InDrawOrder walks the hierarchy from the roots
 * and groups the rects by canvas order; Raycast reads that list backwards, so what is drawn last
 * is tried first. PressTarget climbs from the graphic hit to the element the press is for.
 */
#include "engine/ui/UIScreen.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIRect.h"

namespace engine {

namespace {
struct Placed {
    int order;
    UIRect* rect;
};

void Walk(const Transform& t, int order, std::vector<Placed>& out) {
    const GameObject& go = t.gameObject();
    // Stopping at an inactive object leaves out its whole subtree, so activeSelf is enough here.
    if (!go.activeSelf()) return;
    // order is this call's own copy, so a canvas's order reaches its subtree but not its siblings;
    // an enabled canvas further down replaces it.
    if (const Canvas* c = go.GetComponent<Canvas>(); c && c->enabled()) order = c->sortingOrder;
    if (UIRect* r = go.GetComponent<UIRect>()) out.push_back({order, r});
    for (const Transform* child : t.children()) Walk(*child, order, out);
}
} // namespace

void UIScreen::InDrawOrder(const World& world, std::vector<UIRect*>& out) {
    // Kept between frames, so that drawing and hit testing allocate nothing once warm.
    thread_local std::vector<Placed> placed;
    thread_local std::vector<int> orders;
    placed.clear();
    for (const auto& go : world.objects())
        if (!go->transform().parent()) Walk(go->transform(), 0, placed);
    orders.clear();
    for (const Placed& p : placed)
        if (std::find(orders.begin(), orders.end(), p.order) == orders.end()) orders.push_back(p.order);
    std::sort(orders.begin(), orders.end());
    out.clear();
    // One pass per order keeps the hierarchy's order within it: rects with orders 0, 100, 0 come
    // out first, third, second.
    for (int order : orders)
        for (const Placed& p : placed)
            if (p.order == order) out.push_back(p.rect);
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
    // A disabled element is passed over for one above it; one that is enabled but not interactable
    // is still returned.
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (Selectable* s = t->gameObject().GetComponent<Selectable>(); s && s->isActiveAndEnabled())
            return s;
    return nullptr;
}

} // namespace engine
