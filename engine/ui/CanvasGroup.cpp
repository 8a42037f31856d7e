/*
 * Answers what the canvas groups above an element make of it: its combined alpha, whether it may
 * be used and whether presses land on it. The three static questions share one walk up the
 * hierarchy and differ in how they combine what they meet and when they stop.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/reflect/TypeBuilder.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {
// Visits the enabled groups from the element up, until one ignores its parents or f says stop.
template <class F> void WalkGroups(const GameObject& element, F&& f) {
    std::vector<CanvasGroup*> groups;
    for (const Transform* t = &element.transform(); t; t = t->parent()) {
        groups.clear();
        t->gameObject().GetComponents(groups);
        bool last = false;
        for (CanvasGroup* g : groups) {
            if (!g->enabled()) continue;
            if (!f(*g)) return;
            last = last || g->ignoreParentGroups;
        }
        // Checked after the whole object, so groups beside an ignoring one still count, whatever
        // their order.
        if (last) return;
    }
}
} // namespace

float CanvasGroup::alpha() const {
    // Reflection binds alpha_ itself, past SetAlpha's clamp, so reading clamps again and takes NaN
    // or infinity as 1.
    return std::isfinite(alpha_) ? Mathf::Clamp01(alpha_) : 1.0f;
}

void CanvasGroup::SetAlpha(float alpha) {
    if (std::isfinite(alpha)) alpha_ = Mathf::Clamp01(alpha);
}

float CanvasGroup::GroupAlpha(const GameObject& element) {
    float a = 1;
    WalkGroups(element, [&](const CanvasGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& element) {
    bool ok = true;
    // An assignment, not a comparison: a group's false becomes the answer and ends the walk.
    WalkGroups(element, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& element) {
    bool ok = true;
    WalkGroups(element, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha_)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
        .Method("SetAlpha", &CanvasGroup::SetAlpha);
}

} // namespace engine
