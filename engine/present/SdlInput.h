#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/InputEvent.h"

union SDL_Event;

namespace engine {

// Turns SDL's mouse, touch and key events into the engine's input events, in screen pixels with
// the origin at the bottom left. A left-button drag is also touch 0, so touch controls work with a
// mouse; real fingers are touches of their own, and the mouse events SDL makes up from them are
// dropped. Escape, and a phone's back button, are KeyCode::Escape.
class SdlInput {
public:
    // windowWidth/Height: the window in SDL's units; pixelWidth/Height: its drawable size.
    void SetSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    // Appends what the event means to out; nothing for events that are not input.
    void Translate(const SDL_Event& event, std::vector<InputEvent>& out);

    static KeyCode KeyOf(int sdlKeycode, int sdlScancode);

private:
    Vector2 ToScreen(float windowX, float windowY) const;
    int FingerSlot(int64_t sdlFinger, bool claim);

    float scaleX_ = 1, scaleY_ = 1;
    int pixelWidth_ = 1, pixelHeight_ = 1;
    bool dragging_ = false;
    // The SDL finger held in each touch slot; slot 0 is shared with the mouse drag.
    std::vector<int64_t> fingers_;
    std::vector<bool> used_;
};

} // namespace engine
