/*
 * Converts one SDL event at a time into engine events appended to the caller's list. Translate
 * picks the case, gets mouse positions from ToScreen, codes from MouseButtonOf and KeyOf, and
 * touch slots from FingerSlot. The slot table and the drag flag carry over from call to call, so
 * events have to come in the order they happened. SetSize must run before the first position is
 * translated and again after a resize, since the scales and pixel sizes start at 1.
 */
#include "engine/present/SdlInput.h"

#include <SDL2/SDL.h>

namespace engine {

namespace {
// The engine counts left 0, right 1, middle 2, which is not SDL's order, so SDL's number cannot be
// passed through. Other buttons give -1, which Translate drops.
int MouseButtonOf(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}
} // namespace

void SdlInput::SetSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    // A window size of zero falls back to a scale of 1 instead of dividing by zero. A window 800
    // units wide with 1600 drawable pixels gives 2.
    scaleX_ = windowWidth > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(windowWidth) : 1;
    scaleY_ = windowHeight > 0 ? static_cast<float>(pixelHeight) / static_cast<float>(windowHeight) : 1;
    pixelWidth_ = pixelWidth > 0 ? pixelWidth : 1;
    pixelHeight_ = pixelHeight > 0 ? pixelHeight : 1;
}

Vector2 SdlInput::ToScreen(float windowX, float windowY) const {
    // Pixel rows run from 0 to height - 1, hence the - 1 in the flip: with 1200 rows and a scale
    // of 2, window y 0 becomes 1199 and y 599 becomes 1.
    return {windowX * scaleX_, static_cast<float>(pixelHeight_ - 1) - windowY * scaleY_};
}

KeyCode SdlInput::KeyOf(int key, int scancode) {
    // Tested by scancode first, so the back button wins whatever keycode comes with it.
    if (scancode == SDL_SCANCODE_AC_BACK) return KeyCode::Escape;
    // Letters, digits and F1 to F12 are mapped by their offset, so KeyCode must keep each run
    // unbroken and in the same order: SDLK_c becomes A + 2.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return KeyCode::Escape;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    default:
        return KeyCode::None;
    }
}

// Finds the slot a finger already holds, or takes one for it when claim is set, which Translate
// does for a press only. An unknown finger without claim gives -1.
int SdlInput::FingerSlot(int64_t sdlFinger, bool claim) {
    // used_ is checked as well as the id because a released slot keeps its old finger id.
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (used_[i] && fingers_[i] == sdlFinger) return static_cast<int>(i);
    if (!claim) return -1;
    // The lowest free slot, as a phone numbers its fingers; the mouse drag holds slot 0.
    size_t i = 0;
    while (i < used_.size() && (used_[i] || (i == 0 && dragging_))) ++i;
    // Both vectors grow together and never shrink, so one index is valid in both.
    if (i == used_.size()) {
        fingers_.push_back(0);
        used_.push_back(false);
    }
    fingers_[i] = sdlFinger;
    used_[i] = true;
    return static_cast<int>(i);
}

void SdlInput::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    switch (e.type) {
    case SDL_MOUSEMOTION: {
        // SDL also reports touches as mouse events; the finger cases handle those, so letting them
        // through would count a touch twice.
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        Vector2 p = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        out.push_back(InputEvent::MouseMove(p));
        if (dragging_) out.push_back(InputEvent::TouchMove(0, p));
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return;
        int button = MouseButtonOf(e.button.button);
        if (button < 0) return;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        Vector2 p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        // The move goes first so that the pointer is already at p when the button changes.
        out.push_back(InputEvent::MouseMove(p));
        out.push_back(InputEvent::Mouse(button, down));
        // A finger may hold slot 0. The press then starts no drag, and its release ends none
        // because dragging_ is still false.
        bool slotFree = used_.empty() || !used_[0];
        if (button == 0 && down && !dragging_ && slotFree) {
            dragging_ = true;
            out.push_back(InputEvent::TouchBegin(0, p));
        } else if (button == 0 && !down && dragging_) {
            dragging_ = false;
            out.push_back(InputEvent::TouchEnd(0));
        }
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // A motion or release of a finger whose press was not seen finds no slot and is dropped.
        int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (slot < 0) return;
        // Finger positions come as fractions of the window.
        Vector2 at{e.tfinger.x * static_cast<float>(pixelWidth_),
                   static_cast<float>(pixelHeight_ - 1) - e.tfinger.y * static_cast<float>(pixelHeight_)};
        if (e.type == SDL_FINGERDOWN)
            out.push_back(InputEvent::TouchBegin(slot, at));
        else if (e.type == SDL_FINGERMOTION)
            out.push_back(InputEvent::TouchMove(slot, at));
        else {
            // TouchEnd carries no position, so the last one is sent as a move before it.
            out.push_back(InputEvent::TouchMove(slot, at));
            out.push_back(InputEvent::TouchEnd(slot));
            // Freed only after its events are made; the next finger down may take the slot.
            used_[static_cast<size_t>(slot)] = false;
        }
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeat is dropped, so a held key gives one press and one release.
        if (e.key.repeat) return;
        KeyCode k = KeyOf(e.key.keysym.sym, e.key.keysym.scancode);
        if (k != KeyCode::None) out.push_back(InputEvent::Key(k, e.type == SDL_KEYDOWN));
        return;
    }
    default:
        return;
    }
}

} // namespace engine
