#pragma once

#include "engine/core/Component.h"
#include "engine/input/GestureEvent.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

// Turns the input of each frame into gesture events, once per frame, in its Update:
//   touchDown  — a touch began (every touch, in touch order);
//   touchHeld  — a touch moved or rested: every frame between its down and its up;
//   touchUp    — a touch ended or was canceled;
//   mouseDown  — the left button went down; mouseHeld — every later frame it stays down;
//   mouseUp    — it was released. Mouse events come only while no finger is on the screen.
// A touch or mouse press that went down on the UI (see UIPointer) raises nothing.
// Game components subscribe when enabled and unsubscribe when disabled:
//   void OnEnable() override {
//       auto& g = TouchGestureDetector::Instance();
//       g.touchDown.Add(*this, &SwipeController::TouchDown);
//       g.mouseHeld.Add(*this, &SwipeController::TouchStillM);
//   }
//   void OnDisable() override {
//       if (auto* g = TouchGestureDetector::Find()) g->RemoveAll(*this);
//   }
// Handlers are bound to their component, so one that is destroyed without unsubscribing is dropped.
class TouchGestureDetector : public Component {
public:
    GestureEvent<const Touch&> touchDown, touchHeld, touchUp;
    GestureEvent<Vector2> mouseDown, mouseHeld, mouseUp;

    // The current world's detector: the first active one, or one made on a new object
    // "TouchGestureDetector" (kept across scene loads) when there is none.
    static TouchGestureDetector& Instance();
    // The first active detector, or null; never makes one (safe in OnDisable and OnDestroy).
    static TouchGestureDetector* Find();

    void RemoveAll(const Component& owner);
    void Update() override;

    static void Reflect(TypeBuilder<TouchGestureDetector>& t);
};

} // namespace engine
