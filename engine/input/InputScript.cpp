/*
 * Builds, reads, checks, rescales and writes lists of stamped input events. Scripts made in code
 * go through Add, which stamps each event with the frame or time set last. Scripts from JSON text
 * go through Parse, which fills the fields, then has AfterLoad check them one by one and
 * CheckFrames check what falls together in a frame. FittedTo works on a copy, and ToJson writes
 * text in the form Parse takes.
 */
#include "engine/input/InputScript.h"
#include "engine/reflect/TypeBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "engine/reflect/ValueCodec.h"

namespace engine {

// A negative frame becomes 0. Resetting the time to -1 keeps one stamp of the two in use, since
// AfterLoad rejects an event with both.
InputScript& InputScript::At(int frame) {
    frame_ = frame < 0 ? 0 : frame;
    time_ = -1;
    return *this;
}

// Negative, infinite and NaN times all become 0, so the stamp is one AfterLoad accepts.
InputScript& InputScript::AtTime(float seconds) {
    time_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    frame_ = -1;
    return *this;
}

// Overwrites whatever stamps the event came with, so an event built elsewhere also lands at the
// last At or AtTime, or at frame 0 before either is called.
InputScript& InputScript::Add(InputEvent e) {
    e.frame = frame_;
    e.time = time_;
    events.push_back(std::move(e));
    return *this;
}

// This and the shorthands below leave the stamps to Add and return the script for chaining.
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

// Gathers every problem found in events, screen and steps instead of stopping at the first, each
// under the scope of the field and index it belongs to.
void InputScript::AfterLoad(ReadContext& ctx) {
    {
        ReadContext::Scope s(ctx, "events");
        for (size_t i = 0; i < events.size(); ++i) {
            ReadContext::Scope es(ctx, i);
            const InputEvent& e = events[i];
            bool hasFrame = e.frame >= 0, hasTime = e.time >= 0;
            // Equal means both stamps are set or neither is. A NaN time compares false with 0 and
            // so counts as unset.
            if (hasFrame == hasTime)
                ctx.Error(hasFrame ? "an event has a \"frame\" or a \"time\", not both"
                                   : "an event needs a \"frame\" or a \"time\" of 0 or more");
            else if (hasTime && !std::isfinite(e.time))
                ctx.Error("\"time\" must be a finite number of seconds");
            // Checked even when the stamp was wrong, so one event can report two errors.
            std::string problem = e.Problem();
            // Far enough out, a position moved onto another screen would no longer be a number.
            if (problem.empty() &&
                !(std::abs(e.position.x) <= kMostPosition && std::abs(e.position.y) <= kMostPosition))
                problem = "'position' is more than a million pixels off the screen";
            if (!problem.empty()) ctx.Error(std::string(InputActionName(e.action)) + ": " + problem);
        }
    }
    // A screen of a few atoms would move every position off to infinity when fitted to a real one.
    auto side = [](float v) { return v >= 1 && v <= kMostScreenSide; };
    // A zero screen means the size was not given and passes; a screen with one side zero does not.
    if (screen != Vector2{} && !(side(screen.x) && side(screen.y))) {
        ReadContext::Scope s(ctx, "screen");
        char line[160];
        std::snprintf(line, sizeof line, "a screen of %g x %g pixels is not a screen: each side is 1 to %g",
                      static_cast<double>(screen.x), static_cast<double>(screen.y),
                      static_cast<double>(kMostScreenSide));
        ctx.Error(line);
    }
    // Written as a negated range so that a NaN step is refused too.
    for (size_t i = 0; i < steps.size(); ++i)
        if (!(steps[i] >= 0 && steps[i] <= kMostStep)) {
            ReadContext::Scope s(ctx, "steps");
            ReadContext::Scope es(ctx, i);
            char line[80];
            std::snprintf(line, sizeof line, "a frame's time step is 0 to %g seconds", kMostStep);
            ctx.Error(line);
        }
    // Grouping by frame relies on every event having exactly one stamp, so it waits until the
    // checks above have passed.
    if (!ctx.hasErrors()) CheckFrames(ctx);
}

// Walks the events frame by frame, carrying the fingers still down from one frame to the next, and
// stops at the first limit exceeded.
void InputScript::CheckFrames(ReadContext& ctx) const {
    // The frame each event falls in; events play in the order of their frames, file order within one.
    auto frameOf = [](const InputEvent& e) {
        // A time of 0.5 gives frame 30, so such an event shares the limits with those stamped
        // frame 30.
        return e.frame >= 0 ? static_cast<int64_t>(e.frame) : static_cast<int64_t>(std::floor(e.time * 60.0));
    };
    std::vector<size_t> order(events.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Sorts indices rather than events, so the script keeps its order and errors name the event's
    // place in the file.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return frameOf(events[a]) < frameOf(events[b]); });
    // "frame 12 holds more than 4096 events", at the event past the limit.
    auto fail = [&](size_t i, const char* what, size_t limit) {
        const InputEvent& e = events[i];
        char line[160];
        const int n = e.frame >= 0 ? std::snprintf(line, sizeof line, "frame %d ", e.frame)
                                   : std::snprintf(line, sizeof line, "the frame at %g s ",
                                                   static_cast<double>(e.time));
        std::snprintf(line + n, sizeof line - static_cast<size_t>(n), what, limit);
        ReadContext::Scope s(ctx, "events");
        ReadContext::Scope es(ctx, i);
        ctx.Error(line);
    };
    // A finger lifted in a frame still touches the screen in that frame; it is gone the next.
    std::vector<int> down, touching, lifted;
    // Each pass handles one frame; the inner loop advances the position, by at least one event.
    for (size_t at = 0; at < order.size();) {
        const int64_t frame = frameOf(events[order[at]]);
        touching = down;
        lifted.clear();
        // The count starts at 1, so the 4097th event of a frame is the one reported.
        for (size_t count = 1; at < order.size() && frameOf(events[order[at]]) == frame; ++at, ++count) {
            const size_t i = order[at];
            if (count > kMostFrameEvents) return fail(i, "holds more than %zu events", kMostFrameEvents);
            const InputEvent& e = events[i];
            const bool begins = e.action == InputAction::BeginTouch;
            if (!begins && e.action != InputAction::EndTouch && e.action != InputAction::CancelTouch)
                continue;
            // A finger that lifts and begins again in the same frame stays down for the next one.
            // For an end, this avoids listing the finger twice.
            std::erase(lifted, e.finger);
            if (!begins) {
                lifted.push_back(e.finger);
            } else if (std::find(touching.begin(), touching.end(), e.finger) == touching.end()) {
                // Lifted fingers still count here: with ten down, lifting one and beginning
                // another in the same frame makes eleven and fails.
                touching.push_back(e.finger);
                if (touching.size() > kMostFingers)
                    return fail(i, "has more than %zu fingers on the screen", kMostFingers);
            }
        }
        down.clear();
        for (int finger : touching)
            if (std::find(lifted.begin(), lifted.end(), finger) == lifted.end()) down.push_back(finger);
    }
}

// Returns either a fully checked script or null, never one partly read.
std::shared_ptr<InputScript> InputScript::Parse(std::string_view json, std::string_view file,
                                                std::vector<ContentError>& errors) {
    ReadContext ctx{std::string(file)};
    ctx.allowReferences = false;
    std::optional<Json> parsed = ParseContentJson(json, ctx.file(), errors);
    if (!parsed) return nullptr;
    const Json& j = *parsed;
    auto script = std::make_shared<InputScript>();
    // A bare list is read under the "events" scope, so its errors carry the same path as in the
    // object form.
    if (j.is_array()) {
        ReadContext::Scope s(ctx, "events");
        ReadValue(j, script->events, ctx);
    } else {
        ReadRecordFields(TypeOf<InputScript>(), script.get(), j, ctx);
    }
    if (!ctx.hasErrors()) script->AfterLoad(ctx);
    if (ctx.hasErrors()) {
        // Replaces whatever the caller's list held before.
        errors = ctx.TakeErrors();
        return nullptr;
    }
    return script;
}

InputScript InputScript::FittedTo(Vector2 size) const {
    InputScript out = *this;
    // Also keeps the divisions below from meeting a zero side.
    if (screen.x <= 0 || screen.y <= 0 || size.x <= 0 || size.y <= 0 || screen == size) return out;
    out.screen = size;
    // From a 100 x 200 screen to 200 x 200 the scale is 2 and 1, so position (50, 60) becomes
    // (100, 60).
    const Vector2 scale{size.x / screen.x, size.y / screen.y};
    for (InputEvent& e : out.events) e.position = {e.position.x * scale.x, e.position.y * scale.y};
    return out;
}

std::string InputScript::ToJson() const {
    WriteContext ctx;
    // A default event to compare with: members equal to its own are left out below.
    const Json empty = WriteValue(InputEvent{}, ctx);
    std::string out = "{";
    if (screen != Vector2{}) out += "\"screen\": " + WriteValue(screen, ctx).dump() + ", ";
    out += "\"events\": [";
    for (size_t i = 0; i < events.size(); ++i) {
        Json full = WriteValue(events[i], ctx);
        Json slim = Json::object();
        // The action is always written, or a PressKey event would lose it for being the default.
        // An unused stamp stays at -1 and drops out.
        for (auto it = full.begin(); it != full.end(); ++it)
            if (it.key() == "action" || it.value() != empty[it.key()]) slim[it.key()] = it.value();
        out += (i == 0 ? "\n  " : ",\n  ") + slim.dump();
    }
    out += events.empty() ? "]" : "\n]";
    // Ten frames a line; each step as the shortest decimal that reads back as the same double.
    if (!steps.empty()) {
        out += ", \"steps\": [";
        for (size_t i = 0; i < steps.size(); ++i)
            out += (i == 0 ? "\n  " : i % 10 == 0 ? ",\n  " : ", ") + Json(steps[i]).dump();
        out += "\n]";
    }
    out += "}\n";
    return out;
}

// ToJson writes these three names by hand, so a renamed field must change in both places. The
// current frame and time stamps are not registered, as they only serve building in code.
void InputScript::Reflect(TypeBuilder<InputScript>& t) {
    t.Field("events", &InputScript::events)
        .Field("screen", &InputScript::screen)
        .Field("steps", &InputScript::steps);
}

} // namespace engine
