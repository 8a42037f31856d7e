#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Ref.h"

union SDL_Event;
struct ImGuiContext;

namespace engine {

class GameObject;
class Window;
class World;

// The debug overlay, off until F1: a graph of the last frame times beside the time each phase of
// the frame took (the world times its phases while the overlay shows), the object tree with each
// object's active flag, and the selected object's transform and the fields of its components as
// their Reflect lists name them (no per-component code). Dear ImGui over SDL2 and OpenGL 3.
class DebugOverlay {
public:
    explicit DebugOverlay(Window& window);
    ~DebugOverlay();
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    bool visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    // True when the overlay takes the event (the pointer or the keyboard is on it).
    bool Handle(const SDL_Event& event);
    // Counts the frame; draws the overlay when visible.
    void Draw(World& world, int width, int height);
    // What the frame graph holds, milliseconds, oldest first from index next().
    static constexpr int kFrames = 240;
    const std::array<float, kFrames>& frameTimes() const { return frames_; }

private:
    void Frames(const World& world);
    void Tree(GameObject& go);
    void Inspector(GameObject& go);

    // Each overlay has its own context, so that two windows in one process do not share one.
    ImGuiContext* context_ = nullptr;
    bool visible_ = false;
    bool timing_ = false; // whether this overlay turned the world's phase timing on
    static constexpr float kFramesPanelHeight = 284;
    std::array<float, kFrames> frames_{};
    int next_ = 0;
    uint64_t lastTick_ = 0;
    Ref<GameObject> selected_;
};

} // namespace engine
