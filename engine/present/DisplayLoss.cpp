#include "engine/present/DisplayLoss.h"

#include <SDL2/SDL.h>

#ifdef __EMSCRIPTEN__
namespace engine {

// A page's canvas has no display server to lose.
void DisplayLoss::Watch(SDL_Window*) {}
void DisplayLoss::Forget() {}
const std::string& DisplayLoss::reason() {
    static const std::string none;
    return none;
}
} // namespace engine
#else
#include <SDL2/SDL_syswm.h>

#include <X11/Xlib.h>

namespace engine {

namespace {
struct Watched {
    ::Display* display = nullptr;
    ::Window window = 0;
    XErrorHandler previousErrors = nullptr;
    XIOErrorHandler previousIo = nullptr;
    std::string reason;
};

Watched& State() {
    static Watched w;
    return w;
}

// Returning lets Xlib go on with a dead connection, whose calls then fail at once.
int OnIoError(::Display*) {
    if (State().reason.empty()) State().reason = "the connection to the display was lost";
    return 0;
}

void OnIoErrorExit(::Display*, void*) {}

// A request on the game's own window failing means the window is gone; any other error is
// answered as it was before.
int OnError(::Display* display, XErrorEvent* e) {
    Watched& w = State();
    if (display == w.display && e->resourceid == w.window) {
        if (w.reason.empty()) w.reason = "the window was destroyed";
        return 0;
    }
    return w.previousErrors ? w.previousErrors(display, e) : 0;
}
} // namespace

void DisplayLoss::Watch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Watched& w = State();
    w.display = info.info.x11.display;
    w.window = info.info.x11.window;
    w.reason.clear();
    w.previousErrors = XSetErrorHandler(OnError);
    w.previousIo = XSetIOErrorHandler(OnIoError);
    XSetIOErrorExitHandler(w.display, OnIoErrorExit, nullptr);
}

void DisplayLoss::Forget() {
    Watched& w = State();
    if (!w.display) return;
    XSetErrorHandler(w.previousErrors);
    XSetIOErrorHandler(w.previousIo);
    w = Watched{};
}

const std::string& DisplayLoss::reason() {
    return State().reason;
}

} // namespace engine
#endif
