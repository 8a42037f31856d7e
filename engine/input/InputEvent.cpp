/*
 * Builds, names and checks single input events. Each factory starts from a default event and fills
 * in just the fields its action uses, without validating them. Problem judges an event afterwards
 * by its action, and InputScript::AfterLoad relies on it for loaded scripts. Reflect binds the
 * fields to the names used in content.
 */
#include "engine/input/InputEvent.h"

#include "engine/reflect/TypeBuilder.h"

#include <cmath>

namespace engine {

// The names stand in the declaration order of InputAction, one for each enumerator; keep the two
// lists in step when adding an action.
std::span<const EnumName> NamesOf(InputAction) {
    static constexpr auto names =
        NumberedNames({"PressKey", "ReleaseKey", "PressButton", "ReleaseButton", "SetAxis", "MoveMouse",
                       "PressMouse", "ReleaseMouse", "BeginTouch", "MoveTouch", "EndTouch", "CancelTouch"});
    return names;
}

const char* InputActionName(InputAction action) {
    return NameOf(action);
}

// Like the other factories, this leaves frame and time at -1, meaning unstamped, until something
// such as InputScript::Add sets one of them.
InputEvent InputEvent::Key(KeyCode key, bool down) {
    InputEvent e;
    e.action = down ? InputAction::PressKey : InputAction::ReleaseKey;
    e.key = key;
    return e;
}

InputEvent InputEvent::Button(std::string name, bool down) {
    InputEvent e;
    e.action = down ? InputAction::PressButton : InputAction::ReleaseButton;
    e.name = std::move(name);
    return e;
}

InputEvent InputEvent::Axis(std::string name, float value) {
    InputEvent e;
    e.action = InputAction::SetAxis;
    e.name = std::move(name);
    e.value = value;
    return e;
}

InputEvent InputEvent::Mouse(int button, bool down) {
    InputEvent e;
    e.action = down ? InputAction::PressMouse : InputAction::ReleaseMouse;
    e.button = button;
    return e;
}

InputEvent InputEvent::MouseMove(Vector2 position) {
    InputEvent e;
    e.action = InputAction::MoveMouse;
    e.position = position;
    return e;
}

InputEvent InputEvent::TouchBegin(int finger, Vector2 position) {
    InputEvent e;
    e.action = InputAction::BeginTouch;
    e.finger = finger;
    e.position = position;
    return e;
}

InputEvent InputEvent::TouchMove(int finger, Vector2 position) {
    InputEvent e;
    e.action = InputAction::MoveTouch;
    e.finger = finger;
    e.position = position;
    return e;
}

// The position keeps its default here, since Problem asks nothing of it for a touch that ends or
// is canceled.
InputEvent InputEvent::TouchEnd(int finger, bool canceled) {
    InputEvent e;
    e.action = canceled ? InputAction::CancelTouch : InputAction::EndTouch;
    e.finger = finger;
    return e;
}

// Reports the first fault found and looks only at the fields the action uses, so a leftover button
// number on a key event passes. The frame and time stamps are not examined; InputScript::AfterLoad
// checks those.
std::string InputEvent::Problem() const {
    switch (action) {
    case InputAction::PressKey:
    case InputAction::ReleaseKey:
        // Count is the exclusive upper bound, so None and anything from Count upward are refused.
        if (key == KeyCode::None || key >= KeyCode::Count) return "'key' must name a key";
        break;
    case InputAction::PressButton:
    case InputAction::ReleaseButton:
        if (name.empty()) return "'name' must name a button";
        break;
    case InputAction::SetAxis:
        if (name.empty()) return "'name' must name an axis";
        if (!std::isfinite(value)) return "'value' must be a finite number";
        break;
    case InputAction::MoveMouse:
        if (!position.IsFinite()) return "'position' must be finite";
        break;
    case InputAction::PressMouse:
    case InputAction::ReleaseMouse:
        if (button < 0 || button > 2) return "'button' must be 0, 1 or 2";
        break;
    case InputAction::BeginTouch:
    case InputAction::MoveTouch:
        if (!position.IsFinite()) return "'position' must be finite";
        // Beginning and moving a touch need both a finite position and a valid finger, so they
        // share the finger check with ending and canceling.
        [[fallthrough]];
    case InputAction::EndTouch:
    case InputAction::CancelTouch:
        if (finger < 0) return "'finger' must be 0 or more";
        break;
    default:
        // Reached when action holds a number outside the enumerators, for example after a cast.
        return "unknown action";
    }
    return {};
}

// isVirtual is not registered, so it is not among the fields that content names.
void InputEvent::Reflect(TypeBuilder<InputEvent>& t) {
    t.Field("frame", &InputEvent::frame)
        .Field("time", &InputEvent::time)
        .Field("action", &InputEvent::action)
        .Field("key", &InputEvent::key)
        .Field("name", &InputEvent::name)
        .Field("value", &InputEvent::value)
        .Field("finger", &InputEvent::finger)
        .Field("button", &InputEvent::button)
        .Field("position", &InputEvent::position);
}

} // namespace engine
