/*
 * Builds SDL events by hand and pushes them onto SDL's queue. Pointer events convert their screen
 * point through ToWindow, and the window events share WindowEvent. Each event starts zeroed, so
 * its mouse id is not SDL's touch id and its repeat flag is clear, and SdlInput::Translate does
 * not drop it for either.
 */
#include "engine/present/SyntheticEvents.h"

#include <SDL2/SDL.h>

#include "engine/present/Display.h"

namespace engine {

namespace {
// Screen pixels to SDL's window units, top down.
void ToWindow(const Display& d, Vector2 at, int& x, int& y) {
    // This undoes SdlInput::ToScreen. With a window of 800 by 600 units and 1600 by 1200 pixels
    // both scales are 0.5, so the point (800, 1199) becomes (400, 0). The casts cut off fractions,
    // so x 801 also gives 400.
    Window& w = d.window();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w.handle(), &ww, &wh);
    float sx = w.width() > 0 ? static_cast<float>(ww) / static_cast<float>(w.width()) : 1;
    float sy = w.height() > 0 ? static_cast<float>(wh) / static_cast<float>(w.height()) : 1;
    x = static_cast<int>(at.x * sx);
    y = static_cast<int>((static_cast<float>(w.height() - 1) - at.y) * sy);
}

void WindowEvent(const Display& d, Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = d.window().id();
    e.window.event = what;
    SDL_PushEvent(&e);
}
} // namespace

void SyntheticEvents::MouseMove(const Display& display, Vector2 at) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = display.window().id();
    ToWindow(display, at, e.motion.x, e.motion.y);
    SDL_PushEvent(&e);
}

void SyntheticEvents::MouseButton(const Display& display, Vector2 at, int button, bool down) {
    static const Uint8 buttons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = display.window().id();
    // A button outside 0 to 2 is sent as the left one.
    e.button.button = buttons[button >= 0 && button < 3 ? button : 0];
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    ToWindow(display, at, e.button.x, e.button.y);
    SDL_PushEvent(&e);
}

// Both events are queued before this returns, so nothing is handled between the press and the
// release.
void SyntheticEvents::Click(const Display& display, Vector2 at) {
    MouseButton(display, at, 0, true);
    MouseButton(display, at, 0, false);
}

void SyntheticEvents::Key(const Display& display, int sdlKeycode, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = display.window().id();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sdlKeycode;
    // SdlInput::KeyOf looks at the scancode as well as the keycode, so both are filled in.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sdlKeycode);
    SDL_PushEvent(&e);
}

void SyntheticEvents::Focus(const Display& display, bool gained) {
    WindowEvent(display, gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
}

void SyntheticEvents::Close(const Display& display) {
    WindowEvent(display, SDL_WINDOWEVENT_CLOSE);
}

// This ends the application as a whole, so unlike the other events it names no window.
void SyntheticEvents::Quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

// This and EscapeKey give keycodes for Key to callers that do not include SDL's header.
int SyntheticEvents::F1Key() {
    return SDLK_F1;
}

int SyntheticEvents::EscapeKey() {
    return SDLK_ESCAPE;
}

} // namespace engine
