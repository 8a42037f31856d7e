#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputScript.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class UIPointer;

// A named axis. Keyboard axes ease toward their keys like a stick would (sensitivity up, gravity
// back to 0, snapping through 0 when the direction flips); mouse axes follow the pointer's movement.
struct InputAxis {
    enum class Source { Keys, MouseX, MouseY };
    std::string name;
    Source source = Source::Keys;
    KeyCode negative = KeyCode::None, positive = KeyCode::None;
    KeyCode altNegative = KeyCode::None, altPositive = KeyCode::None;
    float gravity = 3;
    float sensitivity = 3; // per second for keys; per pixel for the mouse
    bool snap = true;
};

// The input state of one world: keys, named buttons and axes, mouse and touches, plus the virtual
// controls of on-screen sticks. Devices (the viewer, scripts, tests) queue events; the input phase
// of each frame (before Update) applies them, so Down and Up hold for exactly one frame.
// One key, button, mouse button or finger changes at most once a frame: a press and a release
// queued for the same frame show as a one-frame press, the release on the next frame.
class InputWorld final : public WorldSystem {
public:
    explicit InputWorld(World& world);
    ~InputWorld() override;
    static InputWorld& For(World& world);
    // The current world's input, or null when no world runs.
    static InputWorld* Current();

    static constexpr SystemId kId = SystemId::Input;
    static constexpr PhaseSet kPhases = PhaseBit(FramePhase::Input);
    void Run(FramePhase phase, World& world) override;

    // Takes effect at the next input phase.
    void Queue(InputEvent e);
    // Replays a script from the next input phase on; several may play at once.
    void Play(std::shared_ptr<const InputScript> script);
    // As Play, but the events count as a device's (a recorded run played back): a recording keeps
    // them, and they come before those of the scene's own scripts in their frame.
    void Replay(std::shared_ptr<const InputScript> script);
    bool isPlayingScript() const { return !scripts_.empty(); }
    void StopScripts() { scripts_.clear(); }

    // From the next input phase on, keeps every event that reaches the world from outside (queued
    // by a device, a simulator or a replay), stamped with its frame counted from that phase. The
    // scene's own scripts and the on-screen controls are left out: a replay makes them again.
    void StartRecording();
    bool isRecording() const { return recording_ != nullptr; }
    // What was recorded so far; empty when nothing is.
    const InputScript& recording() const;

    void DefineAxis(InputAxis axis);
    void DefineButton(std::string name, std::vector<KeyCode> keys);

    enum class Edge { Held, Down, Up };
    bool Key(KeyCode key, Edge edge, bool withVirtual = false) const;
    bool Button(std::string_view name, Edge edge, bool withVirtual = false) const;
    // Unknown names read as 0 with one warning per name.
    float Axis(std::string_view name, bool raw) const;
    bool HasAxis(std::string_view name) const { return axes_.find(name) != axes_.end(); }
    bool MouseButton(int button, Edge edge) const;
    Vector2 mousePosition() const { return mouse_; }
    Vector2 mouseDelta() const { return mouseDelta_; }
    const std::vector<Touch>& touches() const { return touches_; }
    bool anyKey() const;
    bool anyKeyDown() const;

    // Virtual axes hold their value until set again; 0 hands the axis back to the device.
    void SetVirtualAxis(std::string_view name, float value);
    // The virtual value, and whether anything set it.
    float VirtualAxis(std::string_view name, bool& known) const;

    void WarnOnce(const std::string& what) const {
        if (warnings_.First(what)) Log::Warning("Input: " + what);
    }

    // Presses on the UI, made at the end of each input phase; see UIPointer.
    const UIPointer& uiPointer() const { return *pointer_; }
    // Whether the touch of that finger (-1: the left mouse button) went down on the UI.
    bool StartedOverUI(int finger) const;

private:
    struct KeyState {
        bool held = false, down = false, up = false;
        void ClearEdges() { down = up = false; }
    };
    struct ButtonState {
        std::vector<KeyCode> keys;
        KeyState direct, combined;
        bool defined = false; // by a definition, not only by a scripted press
    };
    struct AxisState {
        InputAxis def;
        bool defined = false;
        float analog = 0; // set directly (a stick, a script); wins over the keys while not 0
        float raw = 0, value = 0;
    };
    struct PlayingScript {
        std::shared_ptr<const InputScript> script;
        int64_t frame = 0;
        double time = 0;
        size_t firstPending = 0;
        std::vector<bool> fired;
        bool fromDevice = false;
    };
    enum class Applied { Done, Defer };

    Applied Apply(const InputEvent& e);
    static Applied Transition(KeyState& s, bool press);
    Touch* FindTouch(int finger);
    bool KeyHeld(KeyCode key) const;
    void FeedScripts(std::vector<InputEvent>& out, float dt);
    void AddScript(std::shared_ptr<const InputScript> script, bool fromDevice);
    void Record(const InputEvent& e);
    void UpdateButtons();
    void UpdateAxes(float dt);

    World& world_;
    std::array<KeyState, kKeyCodeCount> keys_{};
    std::array<KeyState, kKeyCodeCount> virtualKeys_{};
    std::array<KeyState, 3> mouseButtons_{};
    std::map<std::string, ButtonState, std::less<>> buttons_;
    std::map<std::string, KeyState, std::less<>> virtualButtons_;
    std::map<std::string, AxisState, std::less<>> axes_;
    std::map<std::string, float, std::less<>> virtualAxes_;
    Vector2 mouse_, mouseDelta_;
    std::vector<Touch> touches_;
    std::vector<InputEvent> pending_, deferred_;
    std::vector<PlayingScript> scripts_;
    std::unique_ptr<InputScript> recording_;
    int recordFrame_ = 0;
    mutable engine::WarnOnce warnings_;
    std::unique_ptr<UIPointer> pointer_;
};

} // namespace engine
