#pragma once

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

class Display;

// Events put on SDL's queue as though the window had received them, for tests and tools: they take
// the same way through Display::PumpEvents as a person's. Points are in screen pixels from the
// bottom left.
class SyntheticEvents {
public:
    SyntheticEvents() = delete;

    static void MouseMove(const Display& display, Vector2 at);
    // button: 0 left, 1 right, 2 middle.
    static void MouseButton(const Display& display, Vector2 at, int button, bool down);
    // A left press and release at one point.
    static void Click(const Display& display, Vector2 at);
    static void Key(const Display& display, int sdlKeycode, bool down);
    static void Focus(const Display& display, bool gained);
    // The window's close button.
    static void Close(const Display& display);
    static void Quit();
    static int F1Key();
    static int EscapeKey();
};

} // namespace engine
