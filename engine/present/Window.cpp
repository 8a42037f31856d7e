#include "engine/present/Window.h"

#include <SDL2/SDL.h>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/present/Gl.h"

namespace engine {

namespace {
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// llvmpipe frees tens of MiB of 64 KiB blocks at the end of every frame; by default glibc hands
// the heap's top back to the kernel then and faults it in again on the next frame (~9,000 page
// faults, a third of a 2,000-shape frame). A window keeps that much: up to 128 MiB free at the
// top stays (M_TRIM_THRESHOLD), the heap grows 16 MiB at a time (M_TOP_PAD), and since a set trim
// threshold stops glibc raising the mmap threshold by itself, blocks under 32 MiB (its own
// ceiling) stay on the heap instead of being mapped and unmapped each frame (M_MMAP_THRESHOLD).
void KeepTheHeap() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

bool Named(const char* variable) {
    // A variable set to an empty string counts as not set.
    const char* v = std::getenv(variable);
    return v && *v;
}
} // namespace

bool Window::DisplayAvailable() {
#ifdef __EMSCRIPTEN__
    // The page's canvas.
    return true;
#endif
    return Named("DISPLAY") || Named("WAYLAND_DISPLAY") || Named("SDL_VIDEODRIVER");
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    KeepTheHeap();
    std::unique_ptr<Window> w(new Window);
#ifdef __EMSCRIPTEN__
    // WebGL2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    w->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        error = SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // The game paces its own frames.
    SDL_GL_SetSwapInterval(0);
    return w;
}

Window::~Window() {
    if (abandoned_) return;
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(kSubsystems);
}

void Window::Abandon() {
    abandoned_ = true;
}

// Width and height are drawable pixels, not window units, and are asked for on each call, so they
// follow a resize. On a high-density screen a window 800 units wide may report 1600.
int Window::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

// SDL's events carry this number to say which window they belong to, and SyntheticEvents fills it
// in.
unsigned Window::id() const {
    return SDL_GetWindowID(window_);
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

} // namespace engine
