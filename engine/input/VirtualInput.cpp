/*
 * Passes on-screen input to the current InputWorld and reads it back merged with the device. Axis
 * values are written directly, while keys and buttons travel as queued events flagged as virtual.
 * No state is kept here, and without a current InputWorld writes do nothing and reads give 0 or
 * false.
 */
#include "engine/input/VirtualInput.h"

#include "engine/input/InputWorld.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {
InputWorld* CurrentManager() {
    return InputWorld::Current();
}
using Edge = InputWorld::Edge;

// Adds the two sources and then clamps: a virtual 0.7 and a device 0.6 make 1.3, which reads as 1.
float Combined(std::string_view name, bool raw) {
    auto* m = CurrentManager();
    if (!m) return 0;
    bool known = false;
    float v = m->VirtualAxis(name, known);
    // An axis the device lacks returns here, so Axis is not asked for a name it does not have.
    if (known && !m->HasAxis(name)) return Mathf::Clamp(v, -1.0f, 1.0f);
    return Mathf::Clamp(v + m->Axis(name, raw), -1.0f, 1.0f);
}

// Presses and releases of both keys and buttons pass through here, so the flag is set in one
// place.
void QueueVirtual(InputEvent e) {
    if (auto* m = CurrentManager()) {
        e.isVirtual = true;
        m->Queue(std::move(e));
    }
}
} // namespace

void VirtualInput::SetAxis(std::string_view axisName, float value) {
    if (auto* m = CurrentManager()) m->SetVirtualAxis(axisName, value);
}
float VirtualInput::GetAxis(std::string_view axisName) {
    return Combined(axisName, false);
}
float VirtualInput::GetAxisRaw(std::string_view axisName) {
    return Combined(axisName, true);
}

void VirtualInput::PressKey(KeyCode key) {
    QueueVirtual(InputEvent::Key(key, true));
}
void VirtualInput::ReleaseKey(KeyCode key) {
    QueueVirtual(InputEvent::Key(key, false));
}
bool VirtualInput::GetKey(KeyCode key) {
    auto* m = CurrentManager();
    // The null test comes first and short-circuits, as in the other key and button queries.
    return m && m->Key(key, Edge::Held, true);
}
bool VirtualInput::GetKeyDown(KeyCode key) {
    auto* m = CurrentManager();
    return m && m->Key(key, Edge::Down, true);
}
bool VirtualInput::GetKeyUp(KeyCode key) {
    auto* m = CurrentManager();
    return m && m->Key(key, Edge::Up, true);
}

void VirtualInput::PressButton(std::string name) {
    QueueVirtual(InputEvent::Button(std::move(name), true));
}
void VirtualInput::ReleaseButton(std::string name) {
    QueueVirtual(InputEvent::Button(std::move(name), false));
}
bool VirtualInput::GetButton(std::string_view buttonName) {
    auto* m = CurrentManager();
    return m && m->Button(buttonName, Edge::Held, true);
}
bool VirtualInput::GetButtonDown(std::string_view buttonName) {
    auto* m = CurrentManager();
    return m && m->Button(buttonName, Edge::Down, true);
}
bool VirtualInput::GetButtonUp(std::string_view buttonName) {
    auto* m = CurrentManager();
    return m && m->Button(buttonName, Edge::Up, true);
}

} // namespace engine
