/*
 * Turns calls into input events and puts them in the queue of the world's InputWorld, so nothing
 * changes until that world's next input phase. The simulator holds just a reference to the
 * InputWorld: several simulators on one world feed the same queue, and none may be used after that
 * InputWorld is gone. Events go through Queue, while Play hands over a whole script.
 */
#include "engine/input/InputSimulator.h"

#include "engine/input/InputWorld.h"

namespace engine {

InputSimulator::InputSimulator(World& world) : manager_(InputWorld::For(world)) {}
InputSimulator::InputSimulator() : InputSimulator(World::Current()) {}

void InputSimulator::PressKey(KeyCode key) {
    Queue(InputEvent::Key(key, true));
}
void InputSimulator::ReleaseKey(KeyCode key) {
    Queue(InputEvent::Key(key, false));
}
void InputSimulator::PressButton(std::string name) {
    Queue(InputEvent::Button(std::move(name), true));
}
void InputSimulator::ReleaseButton(std::string name) {
    Queue(InputEvent::Button(std::move(name), false));
}
void InputSimulator::SetAxis(std::string name, float value) {
    Queue(InputEvent::Axis(std::move(name), value));
}
void InputSimulator::MoveMouse(Vector2 position) {
    Queue(InputEvent::MouseMove(position));
}
void InputSimulator::PressMouse(int button) {
    Queue(InputEvent::Mouse(button, true));
}
void InputSimulator::PressMouse(int button, Vector2 position) {
    // The move is queued first, so the press lands at the new position.
    MoveMouse(position);
    PressMouse(button);
}
void InputSimulator::ReleaseMouse(int button) {
    Queue(InputEvent::Mouse(button, false));
}
void InputSimulator::BeginTouch(int fingerId, Vector2 position) {
    Queue(InputEvent::TouchBegin(fingerId, position));
}
void InputSimulator::MoveTouch(int fingerId, Vector2 position) {
    Queue(InputEvent::TouchMove(fingerId, position));
}
void InputSimulator::EndTouch(int fingerId) {
    Queue(InputEvent::TouchEnd(fingerId));
}
void InputSimulator::CancelTouch(int fingerId) {
    Queue(InputEvent::TouchEnd(fingerId, true));
}
void InputSimulator::Queue(InputEvent e) {
    manager_.Queue(std::move(e));
}
void InputSimulator::Play(std::shared_ptr<const InputScript> script) {
    manager_.Play(std::move(script));
}

} // namespace engine
