#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

class InputWorld;
class Selectable;
class World;

// Presses on the UI from the pointer, once a frame after the input is applied. It follows the
// touches when there are any, else the left mouse button, as a phone's UI does (the mouse drag
// that doubles as touch 0 is thus one press, not two). A press goes to the button, toggle or
// slider under the topmost raycast target where it lands, which shows pressed while the pointer
// holds it down over it; a button or toggle is pressed when the pointer is released over the same
// one; a slider follows the pointer while held.
class UIPointer {
public:
    void Process(World& world, const InputWorld& input);
    // Whether the pointer (a finger, or -1 for the mouse) went down on the UI; true until the frame
    // after it is lifted, so that touch controls leave presses on the HUD alone.
    bool StartedOverUI(int pointer) const;

private:
    struct Press {
        int pointer = 0;
        bool overUI = false;
        bool ended = false;
        Ref<Selectable> target;
    };
    void Begin(World& world, int pointer, Vector2 at);
    void Hold(World& world, int pointer, Vector2 at);
    void End(World& world, int pointer, Vector2 at, bool canceled);
    Press* Find(int pointer);

    std::vector<Press> presses_;
    std::vector<Touch> touches_;
};

} // namespace engine
