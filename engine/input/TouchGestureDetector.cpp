#include "engine/input/TouchGestureDetector.h"
#include "engine/reflect/TypeBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputWorld.h"

namespace engine {

TouchGestureDetector* TouchGestureDetector::Find() {
    World* w = World::CurrentOrNull();
    return w ? w->FindObjectOfType<TouchGestureDetector>() : nullptr;
}

TouchGestureDetector& TouchGestureDetector::Instance() {
    if (auto* d = Find()) return *d;
    World& w = World::Current();
    GameObject* go = w.CreateGameObject("TouchGestureDetector");
    // Made on demand, it serves every scene: subscribers kept across loads keep hearing it.
    w.DontDestroyOnLoad(*go);
    return *go->AddComponent<TouchGestureDetector>();
}

void TouchGestureDetector::RemoveAll(const Component& owner) {
    touchDown.Remove(owner);
    touchHeld.Remove(owner);
    touchUp.Remove(owner);
    mouseDown.Remove(owner);
    mouseHeld.Remove(owner);
    mouseUp.Remove(owner);
}

void TouchGestureDetector::Update() {
    using Edge = InputWorld::Edge;
    InputWorld& input = InputWorld::For(gameObject().world());
    // A copy: a handler may queue input or end this detector, neither of which may shift the list.
    // Kept outside the detector (which may go) to reuse its room.
    thread_local std::vector<Touch> copy;
    copy.assign(input.touches().begin(), input.touches().end());
    const std::vector<Touch>& touches = copy;
    Ref<TouchGestureDetector> self(this);
    for (const Touch& t : touches) {
        if (!self) return;
        // A finger that landed on the HUD is the HUD's.
        if (input.StartedOverUI(t.fingerId)) continue;
        switch (t.phase) {
        case TouchPhase::Began:
            touchDown.Raise(t);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            touchHeld.Raise(t);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            touchUp.Raise(t);
            break;
        }
    }
    if (!touches.empty() || input.StartedOverUI(-1)) return;
    Vector2 pointer = input.mousePosition();
    if (input.MouseButton(0, Edge::Down))
        mouseDown.Raise(pointer);
    else if (input.MouseButton(0, Edge::Held))
        mouseHeld.Raise(pointer);
    else if (input.MouseButton(0, Edge::Up))
        mouseUp.Raise(pointer);
}

void TouchGestureDetector::Reflect(TypeBuilder<TouchGestureDetector>&) {}

} // namespace engine
