/*
 * Turns queued input events into one world's per-frame state of keys, buttons, axes, mouse and
 * touches. Queue, Play and Replay just store work; Run does the rest in the input phase: it clears
 * the last frame's edges, gathers deferred, queued and script events in that order, and hands them
 * to Apply. An event that would hide a change made earlier in the same frame goes to deferred_ and
 * is tried again first in the next one. Buttons and axes are then computed from the settled key
 * state, and the UI pointer runs last. Key, Button and Axis read what that pass left behind.
 */
#include "engine/input/InputWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/ui/UIPointer.h"

namespace engine {

namespace {
int MouseIndexOf(KeyCode key) {
    if (key == KeyCode::Mouse0) return 0;
    if (key == KeyCode::Mouse1) return 1;
    if (key == KeyCode::Mouse2) return 2;
    return -1;
}

// Excludes both None and Count, so an unset binding reads as not held and a key that passes can
// index the key arrays.
bool ValidKey(KeyCode key) {
    return key > KeyCode::None && key < KeyCode::Count;
}

// Which key, button, mouse button or finger an event changes; events on one channel keep their order.
struct Channel {
    char kind = 0; // 0: none (axes and pointer moves never wait)
    bool isVirtual = false;
    int number = 0;
    // Borrowed from the event, so a Channel must not outlive the event it was made from.
    std::string_view name;
    bool operator==(const Channel&) const = default;
};

// Has to split events the same way Apply picks the state to change. PressKey with Mouse1 and
// PressMouse with button 1 both give {'m', false, 1}, because both change mouseButtons_[1]; a
// virtual Mouse1 key stays on the 'k' channel, as it lives in virtualKeys_.
Channel ChannelOf(const InputEvent& e) {
    switch (e.action) {
    case InputAction::PressKey:
    case InputAction::ReleaseKey:
        if (MouseIndexOf(e.key) >= 0 && !e.isVirtual) return {'m', false, MouseIndexOf(e.key), {}};
        return {'k', e.isVirtual, static_cast<int>(e.key), {}};
    case InputAction::PressButton:
    case InputAction::ReleaseButton:
        return {'b', e.isVirtual, 0, e.name};
    case InputAction::PressMouse:
    case InputAction::ReleaseMouse:
        return {'m', false, e.button, {}};
    case InputAction::BeginTouch:
    case InputAction::MoveTouch:
    case InputAction::EndTouch:
    case InputAction::CancelTouch:
        return {'t', false, e.finger, {}};
    default:
        return {};
    }
}
} // namespace

InputWorld::InputWorld(World& world) : world_(world), pointer_(std::make_unique<UIPointer>()) {
    using S = InputAxis::Source;
    // The keys are listed as negative, positive, altNegative, altPositive: LeftArrow and A pull
    // toward -1, RightArrow and D toward 1.
    DefineAxis({"Horizontal", S::Keys, KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::A, KeyCode::D});
    DefineAxis({"Vertical", S::Keys, KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::S, KeyCode::W});
    InputAxis mx{"Mouse X", S::MouseX};
    // Replaces the default of 3, which is meant as a rate per second for keys. Here it scales
    // pixels: a move of 25 pixels in a frame reads as 2.5.
    mx.sensitivity = 0.1f;
    DefineAxis(mx);
    InputAxis my{"Mouse Y", S::MouseY};
    my.sensitivity = 0.1f;
    DefineAxis(my);
    DefineButton("Fire1", {KeyCode::LeftControl, KeyCode::Mouse0});
    DefineButton("Fire2", {KeyCode::LeftAlt, KeyCode::Mouse1});
    DefineButton("Fire3", {KeyCode::LeftShift, KeyCode::Mouse2});
    DefineButton("Jump", {KeyCode::Space});
    DefineButton("Submit", {KeyCode::Return});
    DefineButton("Cancel", {KeyCode::Escape});
}

// Defined here, where UIPointer is a complete type; the header merely declares it, and unique_ptr
// can't delete an incomplete type.
InputWorld::~InputWorld() = default;

bool InputWorld::StartedOverUI(int finger) const {
    return pointer_->StartedOverUI(finger);
}

InputWorld* InputWorld::Current() {
    World* w = World::CurrentOrNull();
    return w ? &For(*w) : nullptr;
}

InputWorld& InputWorld::For(World& world) {
    return world.EnsureSystem<InputWorld>(world);
}

// Defining a name again replaces its settings but keeps the current analog and eased values. The
// map entry is looked up before the move, since the move empties axis.name.
void InputWorld::DefineAxis(InputAxis axis) {
    AxisState& a = axes_[axis.name];
    a.def = std::move(axis);
    a.defined = true;
}

// Replaces the key list of an existing button and keeps its press state, also when a scripted
// press created the entry earlier.
void InputWorld::DefineButton(std::string name, std::vector<KeyCode> keys) {
    ButtonState& b = buttons_[name];
    b.keys = std::move(keys);
    b.defined = true;
}

void InputWorld::Queue(InputEvent e) {
    pending_.push_back(std::move(e));
}

void InputWorld::Play(std::shared_ptr<const InputScript> script) {
    AddScript(std::move(script), false);
}

void InputWorld::Replay(std::shared_ptr<const InputScript> script) {
    AddScript(std::move(script), true);
}

// A null script is ignored. Device scripts stay grouped at the front in the order they were added:
// with D1 and S1 playing, replaying D2 gives D1, D2, S1.
void InputWorld::AddScript(std::shared_ptr<const InputScript> script, bool fromDevice) {
    if (!script) return;
    PlayingScript p;
    // Sized before script is moved from on the next line; one flag per event.
    p.fired.assign(script->events.size(), false);
    p.script = std::move(script);
    p.fromDevice = fromDevice;
    // A device's events come first, as a device's queued events do.
    auto at = fromDevice ? std::find_if(scripts_.begin(), scripts_.end(),
                                        [](const PlayingScript& s) { return !s.fromDevice; })
                         : scripts_.end();
    scripts_.insert(at, std::move(p));
}

void InputWorld::StartRecording() {
    recording_ = std::make_unique<InputScript>();
    // Run increments this before it records, so the first recorded phase is frame 0.
    recordFrame_ = -1;
}

// The reference points into the live recording, so it is no longer valid once StartRecording
// replaces that recording.
const InputScript& InputWorld::recording() const {
    static const InputScript kNone;
    return recording_ ? *recording_ : kNone;
}

void InputWorld::Record(const InputEvent& e) {
    if (!recording_ || e.isVirtual) return;
    recording_->At(recordFrame_).Add(e);
}

// The order of steps matters: edges are cleared before events apply, so Down and Up last one
// frame, and derived buttons and axes come after all events, so they see the final key state.
void InputWorld::Run(FramePhase, World& world) {
    const float dt = world.time().unscaledDeltaTime;
    for (auto& k : keys_) k.ClearEdges();
    for (auto& k : virtualKeys_) k.ClearEdges();
    for (auto& m : mouseButtons_) m.ClearEdges();
    for (auto& [name, b] : buttons_) {
        b.direct.ClearEdges();
        b.combined.ClearEdges();
    }
    for (auto& [name, b] : virtualButtons_) b.ClearEdges();
    mouseDelta_ = {};
    // A finished touch stays listed for the frame it ended in and is removed here at the start of
    // the next, before a new BeginTouch for the same finger is tried.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    // Touches that stay down start out as not moved; a MoveTouch applied later in this phase turns
    // them to Moved.
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        t.deltaTime = dt;
    }

    if (recording_) {
        ++recordFrame_;
        // Recorded on arrival, before Apply can defer them, so each event is kept once, with the
        // frame it came in. A replay then goes through the same deferrals.
        for (const InputEvent& e : pending_) Record(e);
    }
    std::vector<InputEvent> events = std::move(deferred_);
    // A moved-from vector has no guaranteed contents, so it is emptied before new deferrals are
    // added.
    deferred_.clear();
    events.insert(events.end(), std::make_move_iterator(pending_.begin()),
                  std::make_move_iterator(pending_.end()));
    pending_.clear();
    FeedScripts(events, dt);

    // Names in the blocked channels point into events, which outlives the list.
    std::vector<Channel> blocked;
    for (InputEvent& e : events) {
        Channel channel = ChannelOf(e);
        bool isBlocked =
            channel.kind != 0 && std::find(blocked.begin(), blocked.end(), channel) != blocked.end();
        // Once one event of a channel waits, the later ones wait too, without being applied.
        // Press, release, press of Space queued together show as down in frame 1, up in frame 2
        // and down again in frame 3.
        if (isBlocked || Apply(e) == Applied::Defer) {
            if (!isBlocked) blocked.push_back(channel);
            // Copied rather than moved: the channel in blocked may still view this event's name.
            deferred_.push_back(e);
        }
    }
    UpdateButtons();
    UpdateAxes(dt);
    pointer_->Process(world, *this);
}

void InputWorld::FeedScripts(std::vector<InputEvent>& out, float dt) {
    for (PlayingScript& p : scripts_) {
        // The clock starts at 0 in the script's first phase. With steps of 0.02 s, an event
        // stamped 0.04 fires in the third phase.
        if (p.frame > 0) p.time += dt;
        const auto& events = p.script->events;
        // Goes through all remaining events, as they need not be sorted by time; fired marks those
        // already sent beyond firstPending.
        for (size_t i = p.firstPending; i < events.size(); ++i) {
            if (p.fired[i]) continue;
            const InputEvent& e = events[i];
            // A frame stamp wins over a time stamp. The small tolerance keeps rounding in the
            // summed time from delaying an event by a frame.
            bool due = e.frame >= 0 ? e.frame <= p.frame : (e.time >= 0 && e.time <= p.time + 1e-6);
            // An event with neither stamp never comes due; drop it rather than stall the script.
            if (due || (e.frame < 0 && !(e.time >= 0))) {
                p.fired[i] = true;
                if (!due) continue;
                out.push_back(e);
                if (p.fromDevice) Record(e);
            }
        }
        while (p.firstPending < events.size() && p.fired[p.firstPending]) ++p.firstPending;
        ++p.frame;
    }
    // A script leaves in the same phase its last event is handed out, and an empty one in its
    // first phase.
    scripts_.erase(
        std::remove_if(scripts_.begin(), scripts_.end(),
                       [](const PlayingScript& p) { return p.firstPending >= p.script->events.size(); }),
        scripts_.end());
}

// Changes a key at most once between two calls of ClearEdges. Pressing a held key or releasing a
// free one is dropped as done; a press after this frame's release, or a release after this frame's
// press, is put off so the first edge stays visible.
InputWorld::Applied InputWorld::Transition(KeyState& s, bool press) {
    if (press) {
        if (s.held) return Applied::Done;
        if (s.up) return Applied::Defer;
        s.held = s.down = true;
    } else {
        if (!s.held) return Applied::Done;
        if (s.down) return Applied::Defer;
        s.held = false;
        s.up = true;
    }
    return Applied::Done;
}

Touch* InputWorld::FindTouch(int finger) {
    for (Touch& t : touches_)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

InputWorld::Applied InputWorld::Apply(const InputEvent& e) {
    // A rejected event counts as done, so it is not retried. The array indexing below has no range
    // check of its own and relies on this one.
    std::string problem = e.Problem();
    if (!problem.empty()) {
        Log::Warning(std::string("Input: ignored ") + InputActionName(e.action) + ": " + problem);
        return Applied::Done;
    }
    switch (e.action) {
    case InputAction::PressKey:
    case InputAction::ReleaseKey: {
        bool press = e.action == InputAction::PressKey;
        int mouse = MouseIndexOf(e.key);
        if (mouse >= 0 && !e.isVirtual) return Transition(mouseButtons_[static_cast<size_t>(mouse)], press);
        auto& keys = e.isVirtual ? virtualKeys_ : keys_;
        return Transition(keys[static_cast<size_t>(e.key)], press);
    }
    case InputAction::PressButton:
    case InputAction::ReleaseButton: {
        bool press = e.action == InputAction::PressButton;
        // Looking up the name creates the button when it is new, so a script can press a button
        // that has no definition.
        if (e.isVirtual) return Transition(virtualButtons_[e.name], press);
        return Transition(buttons_[e.name].direct, press);
    }
    case InputAction::SetAxis:
        if (e.isVirtual)
            SetVirtualAxis(e.name, e.value);
        else
            axes_[e.name].analog = e.value;
        return Applied::Done;
    case InputAction::MoveMouse:
        // Adds up over the frame: moves from (0, 0) to (10, 0) and on to (15, 5) leave a delta of
        // (15, 5).
        mouseDelta_ += e.position - mouse_;
        mouse_ = e.position;
        return Applied::Done;
    case InputAction::PressMouse:
    case InputAction::ReleaseMouse:
        return Transition(mouseButtons_[static_cast<size_t>(e.button)], e.action == InputAction::PressMouse);
    case InputAction::BeginTouch: {
        if (Touch* t = FindTouch(e.finger)) {
            // The finger's previous touch is still listed for this frame, so the new one waits
            // until Run has removed it.
            if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return Applied::Defer;
            Log::Warning("Input: finger " + std::to_string(e.finger) +
                         " is already down; BeginTouch ignored");
            return Applied::Done;
        }
        Touch t;
        t.fingerId = e.finger;
        t.position = t.rawPosition = e.position;
        t.deltaTime = world_.time().unscaledDeltaTime;
        t.phase = TouchPhase::Began;
        touches_.push_back(t);
        return Applied::Done;
    }
    case InputAction::MoveTouch:
    case InputAction::EndTouch:
    case InputAction::CancelTouch: {
        Touch* t = FindTouch(e.finger);
        if (!t) {
            Log::Warning(std::string("Input: ") + InputActionName(e.action) + " for finger " +
                         std::to_string(e.finger) + ", which is not down");
            return Applied::Done;
        }
        // Keeps Began visible for a full frame, even when the finger moves or lifts in the frame
        // it landed.
        if (t->phase == TouchPhase::Began) return Applied::Defer;
        if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return Applied::Defer;
        if (e.action == InputAction::MoveTouch) {
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            // Judged on the frame's total, so a finger that moves away and back within one frame
            // stays Stationary.
            t->phase = t->deltaPosition == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
        } else {
            t->phase = e.action == InputAction::EndTouch ? TouchPhase::Ended : TouchPhase::Canceled;
        }
        return Applied::Done;
    }
    }
    return Applied::Done;
}

bool InputWorld::KeyHeld(KeyCode key) const {
    int mouse = MouseIndexOf(key);
    if (mouse >= 0) return mouseButtons_[static_cast<size_t>(mouse)].held;
    return ValidKey(key) && keys_[static_cast<size_t>(key)].held;
}

void InputWorld::UpdateButtons() {
    for (auto& [name, b] : buttons_) {
        bool held = b.direct.held;
        for (KeyCode k : b.keys) held = held || KeyHeld(k);
        // Edges come from comparing with the last frame's combined state, not from the single
        // keys. With LeftControl held, pressing Mouse0 gives no second Down for Fire1, and Up
        // comes once both are free.
        b.combined.down = held && !b.combined.held;
        b.combined.up = !held && b.combined.held;
        b.combined.held = held;
    }
}

void InputWorld::UpdateAxes(float dt) {
    for (auto& [name, a] : axes_) {
        if (!a.defined) {
            a.raw = a.value = a.analog;
            continue;
        }
        const InputAxis& d = a.def;
        switch (d.source) {
        case InputAxis::Source::Keys: {
            // A stick value is taken without easing. When it returns to 0, the keys branch eases
            // on from the last value, so 0.8 falls back at the gravity rate.
            if (a.analog != 0) {
                a.raw = a.value = a.analog;
                break;
            }
            bool pos = KeyHeld(d.positive) || KeyHeld(d.altPositive);
            bool neg = KeyHeld(d.negative) || KeyHeld(d.altNegative);
            // Opposite keys held together cancel to 0 and let the value fall back by gravity.
            a.raw = static_cast<float>(pos) - static_cast<float>(neg);
            if (a.raw != 0) {
                // With a value of 0.6, a sensitivity of 3 and dt of 0.1, flipping to the negative
                // key gives -0.3 at once; without snap it would first ease down to 0.3.
                if (d.snap && a.value != 0 && (a.value > 0) != (a.raw > 0)) a.value = 0;
                a.value = Mathf::MoveTowards(a.value, a.raw, d.sensitivity * dt);
            } else {
                a.value = Mathf::MoveTowards(a.value, 0, d.gravity * dt);
            }
            break;
        }
        case InputAxis::Source::MouseX:
        case InputAxis::Source::MouseY: {
            float delta = d.source == InputAxis::Source::MouseX ? mouseDelta_.x : mouseDelta_.y;
            // Not scaled by dt, since the delta is already the movement of this one frame.
            a.raw = a.value = a.analog != 0 ? a.analog : delta * d.sensitivity;
            break;
        }
        }
    }
}

bool InputWorld::Key(KeyCode key, Edge edge, bool withVirtual) const {
    auto read = [edge](const KeyState& s) {
        return edge == Edge::Held ? s.held : (edge == Edge::Down ? s.down : s.up);
    };
    if (!ValidKey(key)) return false;
    int mouse = MouseIndexOf(key);
    bool real =
        mouse >= 0 ? read(mouseButtons_[static_cast<size_t>(mouse)]) : read(keys_[static_cast<size_t>(key)]);
    // The two sources are combined per edge, so a virtual press reads as Down even while the real
    // key is already held.
    return real || (withVirtual && read(virtualKeys_[static_cast<size_t>(key)]));
}

bool InputWorld::Button(std::string_view name, Edge edge, bool withVirtual) const {
    auto read = [edge](const KeyState& s) {
        return edge == Edge::Held ? s.held : (edge == Edge::Down ? s.down : s.up);
    };
    bool result = false, known = false;
    if (auto it = buttons_.find(name); it != buttons_.end()) {
        known = true;
        result = read(it->second.combined);
    }
    if (withVirtual)
        if (auto it = virtualButtons_.find(name); it != virtualButtons_.end()) {
            known = true;
            result = result || read(it->second);
        }
    // A button known just from virtual presses still warns when the caller asks without
    // withVirtual.
    if (!known) WarnOnce("no button named '" + std::string(name) + "'");
    return result;
}

float InputWorld::Axis(std::string_view name, bool raw) const {
    auto it = axes_.find(name);
    if (it == axes_.end()) {
        WarnOnce("no axis named '" + std::string(name) + "'");
        return 0;
    }
    return raw ? it->second.raw : it->second.value;
}

bool InputWorld::MouseButton(int button, Edge edge) const {
    if (button < 0 || button > 2) {
        WarnOnce("no mouse button " + std::to_string(button) + " (0 left, 1 right, 2 middle)");
        return false;
    }
    const KeyState& s = mouseButtons_[static_cast<size_t>(button)];
    return edge == Edge::Held ? s.held : (edge == Edge::Down ? s.down : s.up);
}

// Looks at real keys and mouse buttons; virtual keys, directly pressed named buttons and touches
// don't count.
bool InputWorld::anyKey() const {
    for (const auto& k : keys_)
        if (k.held) return true;
    for (const auto& m : mouseButtons_)
        if (m.held) return true;
    return false;
}

bool InputWorld::anyKeyDown() const {
    for (const auto& k : keys_)
        if (k.down) return true;
    for (const auto& m : mouseButtons_)
        if (m.down) return true;
    return false;
}

void InputWorld::SetVirtualAxis(std::string_view name, float value) {
    // The value stays until it is set again, so a NaN or infinity let in here would reach readers
    // frame after frame.
    if (!std::isfinite(value)) {
        WarnOnce("virtual axis '" + std::string(name) + "' set to a value that is not finite");
        return;
    }
    auto it = virtualAxes_.find(name);
    if (it == virtualAxes_.end())
        virtualAxes_.emplace(std::string(name), value);
    else
        it->second = value;
}

// known stays true after the axis is set back to 0, so callers have to check the value as well.
float InputWorld::VirtualAxis(std::string_view name, bool& known) const {
    auto it = virtualAxes_.find(name);
    known = it != virtualAxes_.end();
    return known ? it->second : 0;
}

} // namespace engine
