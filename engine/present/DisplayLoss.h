#pragma once

#include <string>

struct SDL_Window;

namespace engine {

// Notices the window's display going away under the game (the X server ended or killed, another
// client destroying the window), which Xlib would otherwise answer by ending the process on the
// spot, before the game could save. Once it is noticed, the display's calls do nothing and the
// frame loop is told to quit.
class DisplayLoss {
public:
    DisplayLoss() = delete;
    // Starts watching the display and the window of an open SDL window (X11 only; elsewhere this
    // does nothing).
    static void Watch(SDL_Window* window);
    // Stops watching, as the window closes.
    static void Forget();
    // Why the display was lost, or empty while it is there.
    static const std::string& reason();
};

} // namespace engine
