/*
 * Joins a window to a world: PumpEvents turns SDL events into input, pause and close, and Present
 * draws the world's frame and swaps it onto the window. Both consult DisplayLoss, whose reason is
 * set from X error handlers, so a vanished display stops the drawing at once and ends the run at
 * the next PumpEvents. Once closed_ is set it stays set.
 */
#include "engine/present/Display.h"

#include <SDL2/SDL.h>
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputWorld.h"
#include "engine/present/DebugOverlay.h"
#include "engine/present/DisplayLoss.h"
#include "engine/present/Gl.h"
#include "engine/present/PresentWorld.h"
#include "engine/present/SceneRenderer.h"
#include "engine/present/UiRenderer.h"
#include "engine/render/RenderWorld.h"

namespace engine {

Display::Display(World& world) : world_(world) {}

std::unique_ptr<Display> Display::Open(World& world, const WindowOptions& options, std::string& error) {
    std::unique_ptr<Window> window = Window::Open(options, error);
    return window ? Open(world, std::move(window)) : nullptr;
}

// The window must not be null. Its loss is watched before the renderers are made, and the screen
// size is set before Attach, so the world gets a display that is ready to present.
std::unique_ptr<Display> Display::Open(World& world, std::unique_ptr<Window> window) {
    std::unique_ptr<Display> d(new Display(world));
    d->window_ = std::move(window);
    DisplayLoss::Watch(d->window_->handle());
    d->scene_ = std::make_unique<SceneRenderer>(d->pipeline_);
    d->ui_ = std::make_unique<UiRenderer>(d->pipeline_);
    d->overlay_ = std::make_unique<DebugOverlay>(*d->window_);
    d->UpdateSize();
    PresentWorld::For(world).Attach(*d);
    return d;
}

Display::~Display() {
    // Detached first, so that the world does not keep a presenter that is being taken apart.
    PresentWorld::For(world_).Detach(*this);
    // The renderers' GL objects go while their context is still there.
    overlay_.reset();
    ui_.reset();
    scene_.reset();
    if (!DisplayLoss::reason().empty()) window_->Abandon();
    window_.reset();
    // Last, because it restores the previous X error handlers and clears the reason: errors while
    // the window closes still reach ours, and the check above can still read the reason.
    DisplayLoss::Forget();
}

// Input gets both SDL's window size and the size that Present draws at. The world's screen is kept
// to at least 1 by 1, so a ratio of its sides never divides by zero.
void Display::UpdateSize() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_->handle(), &ww, &wh);
    int pw = window_->width(), ph = window_->height();
    input_.SetSize(ww, wh, pw, ph);
    RenderWorld& r = RenderWorld::For(world_);
    r.screen.width = std::max(pw, 1);
    r.screen.height = std::max(ph, 1);
}

void Display::SetPaused(bool paused) {
    // Repeated focus events send nothing; the world hears only of changes.
    if (paused_ == paused) return;
    paused_ = paused;
    world_.SendApplicationPause(paused);
}

bool Display::overlayVisible() const {
    return overlay_->visible();
}

void Display::SetOverlayVisible(bool visible) {
    overlay_->SetVisible(visible);
}

bool Display::PumpEvents() {
    SDL_Event e;
    InputWorld& input = InputWorld::For(world_);
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            closed_ = true;
            // The rest of the queue is still handled after a quit.
            continue;
        }
        if (e.type == SDL_WINDOWEVENT && e.window.windowID == window_->id()) {
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                closed_ = true;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                UpdateSize();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                SetPaused(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                SetPaused(false);
                break;
            default:
                break;
            }
            continue;
        }
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat)
            overlay_->SetVisible(!overlay_->visible());
        // What the overlay takes does not reach the game. F1 has toggled it by now, so the press
        // that shows the overlay is already passed to ImGui.
        if (overlay_->Handle(e)) continue;
        translated_.clear();
        input_.Translate(e, translated_);
        for (InputEvent& ie : translated_) input.Queue(std::move(ie));
    }
    // Checked after the loop, since polling can itself reveal the loss. The reason is copied once
    // and outlives a later DisplayLoss::Forget.
    if (lost_.empty() && !DisplayLoss::reason().empty()) {
        lost_ = DisplayLoss::reason();
        closed_ = true;
    }
    return !closed_;
}

void Display::WaitForEvents(int milliseconds) {
    // With a null event SDL leaves what arrived in the queue for PumpEvents.
    SDL_WaitEventTimeout(nullptr, milliseconds);
}

void Display::RequestScreenshot(int64_t frame, std::filesystem::path path) {
    // Frames are matched by equality, so a request made after its frame was presented writes
    // nothing.
    shots_.push_back({frame, std::move(path)});
}

void Display::Present(World& world) {
    // Nothing to draw on once the display is gone; the frame loop quits at the next events.
    if (!DisplayLoss::reason().empty()) return;
    const int w = window_->width(), h = window_->height();
    scene_->Draw(world, w, h);
    ui_->Draw(world, w, h);
    const int64_t frame = world.time().frameCount;
    bool shoot = std::any_of(shots_.begin(), shots_.end(), [&](const Shot& s) { return s.frame == frame; });
    if (keepFrames_ || shoot) {
        // One read-back serves every shot of this frame. It comes before the swap, after which the
        // back buffer's contents are undefined.
        lastFrame_ = Screenshot::Read(w, h);
        for (const Shot& s : shots_) {
            if (s.frame != frame) continue;
            std::string problem = lastFrame_.WritePng(s.path);
            if (!problem.empty()) {
                Log::Error("Screenshot: " + problem);
                screenshotErrors_.push_back(problem);
            }
        }
    }
    // The overlay is for the person at the window, not in screenshots.
    overlay_->Draw(world, w, h);
    // ImGui's backend puts back the state it changes, but that is its promise, not ours to keep.
    if (overlay_->visible()) pipeline_.Forget();
    window_->Swap();
}

} // namespace engine
