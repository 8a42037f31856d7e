/*
 * Builds a timed list of input events from chained calls or from JSON, rescales it and writes it
 * back as JSON. The chained calls share a cursor, frame_ or time_, which At and AtTime set and Add
 * stamps on each event, so the cursor must be placed before the events meant for it. Parse reads
 * the JSON, has AfterLoad check it, and hands out a script only when no error was found.
 */
#include "engine/input/InputScript.h"
#include "engine/reflect/TypeBuilder.h"

#include <cmath>

#include "engine/reflect/ValueCodec.h"

namespace engine {

// Setting one half of the cursor resets the other to -1, so an event added afterwards carries a
// single kind of stamp. Negative frames become 0.
InputScript& InputScript::At(int frame) {
    frame_ = frame < 0 ? 0 : frame;
    time_ = -1;
    return *this;
}

InputScript& InputScript::AtTime(float seconds) {
    // NaN, infinity and negative times all become 0, which keeps the stamp valid for AfterLoad.
    time_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    frame_ = -1;
    return *this;
}

// Overwrites whatever stamp the event came with. Events are kept in call order and are not sorted
// by frame or time.
InputScript& InputScript::Add(InputEvent e) {
    e.frame = frame_;
    e.time = time_;
    events.push_back(std::move(e));
    return *this;
}

InputScript& InputScript::PressKey(KeyCode key) {
    return Add(InputEvent::Key(key, true));
}
InputScript& InputScript::ReleaseKey(KeyCode key) {
    return Add(InputEvent::Key(key, false));
}
InputScript& InputScript::PressButton(std::string name) {
    return Add(InputEvent::Button(std::move(name), true));
}
InputScript& InputScript::ReleaseButton(std::string name) {
    return Add(InputEvent::Button(std::move(name), false));
}
InputScript& InputScript::SetAxis(std::string name, float value) {
    return Add(InputEvent::Axis(std::move(name), value));
}
InputScript& InputScript::MoveMouse(Vector2 position) {
    return Add(InputEvent::MouseMove(position));
}
InputScript& InputScript::PressMouse(int button) {
    return Add(InputEvent::Mouse(button, true));
}
InputScript& InputScript::ReleaseMouse(int button) {
    return Add(InputEvent::Mouse(button, false));
}
InputScript& InputScript::BeginTouch(int finger, Vector2 position) {
    return Add(InputEvent::TouchBegin(finger, position));
}
InputScript& InputScript::MoveTouch(int finger, Vector2 position) {
    return Add(InputEvent::TouchMove(finger, position));
}
InputScript& InputScript::EndTouch(int finger) {
    return Add(InputEvent::TouchEnd(finger));
}
InputScript& InputScript::CancelTouch(int finger) {
    return Add(InputEvent::TouchEnd(finger, true));
}

// The scopes put the list name and the event index into the error path, so a message points at the
// faulty entry.
void InputScript::AfterLoad(ReadContext& ctx) {
    ReadContext::Scope s(ctx, "events");
    for (size_t i = 0; i < events.size(); ++i) {
        ReadContext::Scope es(ctx, i);
        const InputEvent& e = events[i];
        bool hasFrame = e.frame >= 0, hasTime = e.time >= 0;
        // Equal flags mean both stamps or neither. Frame 3 with time -1 gives true and false and
        // passes. A NaN time fails the >= 0 test and counts as absent, while infinity passes it
        // and is caught by the finite check below.
        if (hasFrame == hasTime)
            ctx.Error(hasFrame ? "an event has a \"frame\" or a \"time\", not both"
                               : "an event needs a \"frame\" or a \"time\" of 0 or more");
        else if (hasTime && !std::isfinite(e.time))
            ctx.Error("\"time\" must be a finite number of seconds");
        std::string problem = e.Problem();
        if (!problem.empty()) ctx.Error(std::string(InputActionName(e.action)) + ": " + problem);
    }
}

std::shared_ptr<InputScript> InputScript::Parse(std::string_view json, std::string_view file,
                                                std::vector<ContentError>& errors) {
    ReadContext ctx{std::string(file)};
    ctx.allowReferences = false;
    std::optional<Json> parsed = ParseContentJson(json, ctx.file(), errors);
    if (!parsed) return nullptr;
    const Json& j = *parsed;
    auto script = std::make_shared<InputScript>();
    // A bare array is taken as the event list itself, leaving screen at its default; the scope
    // gives its errors the same path as the object form.
    if (j.is_array()) {
        ReadContext::Scope s(ctx, "events");
        ReadValue(j, script->events, ctx);
    } else {
        ReadRecordFields(TypeOf<InputScript>(), script.get(), j, ctx);
    }
    // Checked only after a clean read, so a field that failed to read does not cause follow-up
    // errors.
    if (!ctx.hasErrors()) script->AfterLoad(ctx);
    if (ctx.hasErrors()) {
        // This replaces the contents of the caller's list instead of appending to it.
        errors = ctx.TakeErrors();
        return nullptr;
    }
    return script;
}

InputScript InputScript::FittedTo(Vector2 size) const {
    InputScript out = *this;
    // A zero or negative size on either side gives no usable ratio, so the copy is returned with
    // positions and screen unchanged.
    if (screen.x <= 0 || screen.y <= 0 || size.x <= 0 || size.y <= 0 || screen == size) return out;
    out.screen = size;
    const Vector2 scale{size.x / screen.x, size.y / screen.y};
    // Each axis scales on its own: from 1000x500 to 2000x1500, position (100, 50) becomes (200,
    // 150). Events that use no position hold the default one and are scaled too.
    for (InputEvent& e : out.events) e.position = {e.position.x * scale.x, e.position.y * scale.y};
    return out;
}

std::string InputScript::ToJson() const {
    WriteContext ctx;
    // A default event serves as the baseline: fields equal to it are left out below. Pressing
    // Space at frame 3 keeps just frame, action and key. Finger 0 is dropped as a default, but
    // frame 0 is written because the default is -1.
    const Json empty = WriteValue(InputEvent{}, ctx);
    std::string out = "{";
    if (screen != Vector2{}) out += "\"screen\": " + WriteValue(screen, ctx).dump() + ", ";
    out += "\"events\": [";
    for (size_t i = 0; i < events.size(); ++i) {
        Json full = WriteValue(events[i], ctx);
        Json slim = Json::object();
        // The action is written even when it equals the default PressKey, so each line says what
        // it does.
        for (auto it = full.begin(); it != full.end(); ++it)
            if (it.key() == "action" || it.value() != empty[it.key()]) slim[it.key()] = it.value();
        out += (i == 0 ? "\n  " : ",\n  ") + slim.dump();
    }
    out += events.empty() ? "]}\n" : "\n]}\n";
    return out;
}

void InputScript::Reflect(TypeBuilder<InputScript>& t) {
    t.Field("events", &InputScript::events).Field("screen", &InputScript::screen);
}

} // namespace engine
