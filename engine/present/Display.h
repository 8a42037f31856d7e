#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/present/FramePresenter.h"
#include "engine/present/Pipeline.h"
#include "engine/present/Screenshot.h"
#include "engine/present/SdlInput.h"
#include "engine/present/Window.h"

namespace engine {

class DebugOverlay;
class SceneRenderer;
class UiRenderer;
class World;

// The game in a window: each frame's present phase draws the scene through the main camera, the
// UI over it and, when shown (F1), the debug overlay; the window's input goes to the world's input
// as engine input events; the screen is the window's size; losing focus pauses the application and
// regaining it resumes; closing the window ends the run.
class Display final : public FramePresenter {
public:
    // Null, with the reason in error, when no window can be opened.
    static std::unique_ptr<Display> Open(World& world, const WindowOptions& options, std::string& error);
    // Around a window opened already.
    static std::unique_ptr<Display> Open(World& world, std::unique_ptr<Window> window);
    ~Display() override;

    // Handles what the window received since the last call. False once it was closed.
    bool PumpEvents();
    // Sleeps until the window receives something or the time is up; for a paused game.
    void WaitForEvents(int milliseconds);
    bool closed() const { return closed_; }
    // Why the display went away under the window (it counts as closed then), or empty.
    const std::string& lost() const { return lost_; }
    // Lost focus: the application is paused and the world should not step.
    bool paused() const { return paused_; }

    // Writes a PNG of the frame whose frameCount is frame, when it is presented.
    void RequestScreenshot(int64_t frame, std::filesystem::path path);
    // Every screenshot problem so far, one line each.
    const std::vector<std::string>& screenshotErrors() const { return screenshotErrors_; }
    // Keeps each presented frame readable through lastFrame() (for tests; costs a read-back).
    void SetKeepFrames(bool keep) { keepFrames_ = keep; }
    const Screenshot& lastFrame() const { return lastFrame_; }

    bool overlayVisible() const;
    void SetOverlayVisible(bool visible);

    Window& window() const { return *window_; }
    // The window's GL state, for anything else that draws into it.
    Pipeline& pipeline() { return pipeline_; }
    SceneRenderer& scene() { return *scene_; }
    UiRenderer& ui() { return *ui_; }
    void Present(World& world) override;

private:
    explicit Display(World& world);
    void UpdateSize();
    void SetPaused(bool paused);

    World& world_;
    std::unique_ptr<Window> window_;
    Pipeline pipeline_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<DebugOverlay> overlay_;
    SdlInput input_;
    std::vector<InputEvent> translated_;
    struct Shot {
        int64_t frame;
        std::filesystem::path path;
    };
    std::vector<Shot> shots_;
    std::vector<std::string> screenshotErrors_;
    Screenshot lastFrame_;
    bool keepFrames_ = false;
    bool closed_ = false;
    std::string lost_;
    bool paused_ = false;
};

} // namespace engine
