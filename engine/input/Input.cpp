/*
 * Answers static input queries by passing each one to the InputWorld that is current at the moment
 * of the call. No state is kept here: every function fetches the manager, tests it for null and
 * otherwise returns a neutral value. The held, down and up variants of a query differ only in the
 * Edge they pass on.
 */
#include "engine/input/Input.h"

#include <string>

#include "engine/input/InputWorld.h"

namespace engine {

namespace {
// Null is a normal result, so test it before use. The pointer is fetched anew for each query and
// not stored, which lets queries follow a change of the current InputWorld.
InputWorld* Manager() {
    return InputWorld::Current();
}
using Edge = InputWorld::Edge;
} // namespace

float Input::GetAxis(std::string_view axisName) {
    auto* m = Manager();
    return m ? m->Axis(axisName, false) : 0;
}
float Input::GetAxisRaw(std::string_view axisName) {
    auto* m = Manager();
    return m ? m->Axis(axisName, true) : 0;
}

bool Input::GetButton(std::string_view buttonName) {
    auto* m = Manager();
    return m && m->Button(buttonName, Edge::Held);
}
bool Input::GetButtonDown(std::string_view buttonName) {
    auto* m = Manager();
    return m && m->Button(buttonName, Edge::Down);
}
bool Input::GetButtonUp(std::string_view buttonName) {
    auto* m = Manager();
    return m && m->Button(buttonName, Edge::Up);
}

bool Input::GetKey(KeyCode key) {
    auto* m = Manager();
    return m && m->Key(key, Edge::Held);
}
bool Input::GetKeyDown(KeyCode key) {
    auto* m = Manager();
    return m && m->Key(key, Edge::Down);
}
bool Input::GetKeyUp(KeyCode key) {
    auto* m = Manager();
    return m && m->Key(key, Edge::Up);
}
bool Input::anyKey() {
    auto* m = Manager();
    return m && m->anyKey();
}
bool Input::anyKeyDown() {
    auto* m = Manager();
    return m && m->anyKeyDown();
}

Vector3 Input::mousePosition() {
    auto* m = Manager();
    return m ? static_cast<Vector3>(m->mousePosition()) : Vector3{};
}
bool Input::GetMouseButton(int button) {
    auto* m = Manager();
    return m && m->MouseButton(button, Edge::Held);
}
bool Input::GetMouseButtonDown(int button) {
    auto* m = Manager();
    return m && m->MouseButton(button, Edge::Down);
}
bool Input::GetMouseButtonUp(int button) {
    auto* m = Manager();
    return m && m->MouseButton(button, Edge::Up);
}

int Input::touchCount() {
    auto* m = Manager();
    return m ? static_cast<int>(m->touches().size()) : 0;
}

// The index is a place in the current touch list, not a finger number. With two touches, 0 and 1
// return a copy of the entry, while -1 and 2 go on to the canceled touch below.
Touch Input::GetTouch(int index) {
    auto* m = Manager();
    if (m && index >= 0 && static_cast<size_t>(index) < m->touches().size())
        return m->touches()[static_cast<size_t>(index)];
    // The warning goes through the manager, so without one the canceled touch is returned
    // silently.
    if (m)
        m->WarnOnce("GetTouch(" + std::to_string(index) + ") with " + std::to_string(touchCount()) +
                    " touches");
    Touch none;
    none.phase = TouchPhase::Canceled;
    return none;
}

std::vector<Touch> Input::touches() {
    auto* m = Manager();
    return m ? m->touches() : std::vector<Touch>{};
}

} // namespace engine
