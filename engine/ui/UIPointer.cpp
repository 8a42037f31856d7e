/*
 * Turns touches or the left mouse button into presses on buttons, toggles and sliders. Process
 * picks the pointer source each frame and hands every pointer to Begin, Hold or End, which share
 * one Press entry per pointer id. Begin fixes the target for the whole press; Hold and End compare
 * what now lies under the pointer with it. An entry outlives End until the next Process, so
 * StartedOverUI can still answer for it.
 */
#include "engine/ui/UIPointer.h"

#include <algorithm>

#include "engine/input/InputWorld.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScreen.h"

namespace engine {

namespace {
// Maps the pointer's x across the slider's screen rectangle: with x 100 and width 200, a pointer
// at 150 sets 0.25, and one at 400 is clamped to 1. A rectangle without width leaves the value
// alone, avoiding a division by zero.
void Slide(Slider& s, Vector2 at) {
    if (!s.CanBePressed()) return;
    const UIRect* r = s.gameObject().GetComponent<UIRect>();
    if (!r) return;
    Rect area = r->ScreenRect();
    if (area.width > 0) s.SetNormalizedValue(Mathf::Clamp01((at.x - area.x) / area.width));
}
} // namespace

// The result points into presses_, so adding or erasing entries invalidates it.
UIPointer::Press* UIPointer::Find(int pointer) {
    for (Press& p : presses_)
        if (p.pointer == pointer) return &p;
    return nullptr;
}

bool UIPointer::StartedOverUI(int pointer) const {
    for (const Press& p : presses_)
        if (p.pointer == pointer) return p.overUI;
    return false;
}

void UIPointer::Begin(World& world, int pointer, Vector2 at) {
    Graphic* hit = UIScreen::Raycast(world, at);
    // overUI is true for any graphic hit, even when no button, toggle or slider takes the press.
    Press p{pointer, hit != nullptr, false, Ref<Selectable>(UIScreen::PressTarget(hit))};
    if (Press* old = Find(pointer)) {
        // Reusing the entry keeps one per pointer; the earlier target is let up first, or it would
        // go on showing pressed.
        if (Selectable* before = old->target.get()) before->SetPressed(false);
        *old = p;
    } else {
        presses_.push_back(p);
    }
    if (Selectable* target = p.target.get()) target->SetPressed(target->CanBePressed());
    if (auto* s = dynamic_cast<Slider*>(p.target.get())) Slide(*s, at);
}

void UIPointer::Hold(World& world, int pointer, Vector2 at) {
    Press* p = Find(pointer);
    if (!p) return;
    Selectable* target = p->target.get();
    if (!target) return;
    // Sliding off a button lets it up, as releasing there would not press it; back on, it shows
    // pressed again.
    target->SetPressed(target->CanBePressed() &&
                       UIScreen::PressTarget(UIScreen::Raycast(world, at)) == target);
    // Not tied to the raycast above, so a slider keeps following a pointer that has left it.
    if (auto* s = dynamic_cast<Slider*>(target)) Slide(*s, at);
}

void UIPointer::End(World& world, int pointer, Vector2 at, bool canceled) {
    Press* p = Find(pointer);
    if (!p || p->ended) return;
    // Set before Click runs game code, so a second End for this press does nothing.
    p->ended = true;
    Selectable* target = p->target.get();
    if (target) target->SetPressed(false);
    // A slider passes this check too but matches neither cast below, since Begin and Hold already
    // set its value.
    if (canceled || !target || UIScreen::PressTarget(UIScreen::Raycast(world, at)) != target) return;
    // Pressing runs game code, which may end the target; nothing of it is used afterwards.
    if (auto* b = dynamic_cast<Button*>(target))
        b->Click();
    else if (auto* t = dynamic_cast<Toggle*>(target))
        t->Click();
}

void UIPointer::Process(World& world, const InputWorld& input) {
    presses_.erase(std::remove_if(presses_.begin(), presses_.end(), [](const Press& p) { return p.ended; }),
                   presses_.end());
    // A copy, as a press may queue input or change the touches; kept to reuse its room.
    touches_.assign(input.touches().begin(), input.touches().end());
    const std::vector<Touch>& touches = touches_;
    if (!touches.empty()) {
        for (const Touch& t : touches) {
            switch (t.phase) {
            case TouchPhase::Began:
                Begin(world, t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                Hold(world, t.fingerId, t.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                End(world, t.fingerId, t.position, t.phase == TouchPhase::Canceled);
                break;
            }
        }
        return;
    }
    using Edge = InputWorld::Edge;
    const Vector2 at = input.mousePosition();
    if (input.MouseButton(0, Edge::Down))
        Begin(world, -1, at);
    else if (input.MouseButton(0, Edge::Held))
        Hold(world, -1, at);
    else if (input.MouseButton(0, Edge::Up))
        End(world, -1, at, false);
}

} // namespace engine
