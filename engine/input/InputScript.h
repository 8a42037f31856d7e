#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/input/InputEvent.h"

namespace engine {

struct ContentError;
class ReadContext;

// A list of frame- or time-stamped input events that the input layer replays, for tests and for
// the headless runner. From content (Assets/<path>.json, type "InputScript"), from JSON text, or
// built in code:
//   InputScript s;
//   s.At(0).BeginTouch(0, {100, 200}).At(5).MoveTouch(0, {160, 200}).At(10).EndTouch(0);
class InputScript : public Asset {
public:
    std::vector<InputEvent> events;
    // The screen size in pixels the positions are on (a recording's window); zero when unsaid.
    Vector2 screen;
    // The real time each frame took, in seconds from the script's first frame: a recording of a
    // run on the real clock keeps them, so that its replay steps the same frames. Empty when the
    // frames are whatever length the run gives them.
    std::vector<double> steps;

    // What a script may hold. A phone takes ten fingers or so, and a frame applies its events one
    // by one, so a frame is kept to what a player's hands (and a mouse's motion) can send; a
    // time-stamped event counts in the 60th of a second it falls in.
    static constexpr size_t kMostFingers = 10; // touching the screen in one frame
    static constexpr size_t kMostFrameEvents = 4096;
    static constexpr float kMostScreenSide = 16384; // pixels, from 1
    static constexpr float kMostPosition = 1e6f;    // pixels from the screen's corner, either way
    static constexpr double kMostStep = 86400;      // seconds: a frame after a day-long pause

    // Later events are stamped with this frame (or time) until the next At/AtTime.
    InputScript& At(int frame);
    InputScript& AtTime(float seconds);

    InputScript& PressKey(KeyCode key);
    InputScript& ReleaseKey(KeyCode key);
    InputScript& PressButton(std::string name);
    InputScript& ReleaseButton(std::string name);
    InputScript& SetAxis(std::string name, float value);
    InputScript& MoveMouse(Vector2 position);
    InputScript& PressMouse(int button = 0);
    InputScript& ReleaseMouse(int button = 0);
    InputScript& BeginTouch(int finger, Vector2 position);
    InputScript& MoveTouch(int finger, Vector2 position);
    InputScript& EndTouch(int finger);
    InputScript& CancelTouch(int finger);
    InputScript& Add(InputEvent e);

    // A copy whose pointer positions are moved from `screen` onto a screen of `size`, so a run
    // recorded in a window of one size replays on another; the same script when either is unsaid.
    InputScript FittedTo(Vector2 size) const;

    // The fields of an "InputScript" asset ({"events": [...]}) or a bare event list; null with the
    // errors (file, JSON path, problem) when it does not read or holds more than the limits above.
    static std::shared_ptr<InputScript> Parse(std::string_view json, std::string_view file,
                                              std::vector<ContentError>& errors);
    // The form Parse reads, an event a line, each with the members that differ from an empty event.
    std::string ToJson() const;

    void AfterLoad(ReadContext& ctx) override;
    static void Reflect(TypeBuilder<InputScript>& t);

private:
    void CheckFrames(ReadContext& ctx) const;

    int frame_ = 0;
    float time_ = -1;
};

} // namespace engine
