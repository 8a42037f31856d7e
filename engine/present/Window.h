#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "zuno";
    // A portrait phone at half size.
    int width = 540;
    int height = 960;
};

// An SDL window with an OpenGL 3.3 core context, resizable, vsync off. Opening it starts SDL's
// video and events; closing the last one stops them.
class Window {
public:
    // Null, with the reason in error, when no window can be opened (no display, no OpenGL).
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    // Whether a display to open a window on is named in the environment.
    static bool DisplayAvailable();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The drawable size in pixels.
    int width() const;
    int height() const;
    void Swap();
    // The display went away: closing the window would wait for a server that never answers, so
    // the window and its context are left to the process's end.
    void Abandon();

    SDL_Window* handle() const { return window_; }
    void* glContext() const { return context_; }
    unsigned id() const;

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool abandoned_ = false;
};

} // namespace engine
