#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Vector2.h"

namespace engine {

class InputWorld;

// An on-screen stick. A touch (or, with no finger down, a left-mouse drag) that begins inside the
// region, and not on the UI, grabs it; while held, the offset from the stick's centre divided by the radius
// (at most length 1) sets the virtual axes; letting go recentres the stick and sets both axes to 0. With a
// dynamic centre the stick centres where the drag began; otherwise at `center`. Positions in screen pixels,
// origin at the bottom left, y up.
class VirtualJoystick : public Component {
public:
    float radius = 100;
    bool dynamicCenter = true;
    Vector2 center;
    // Where a drag may begin; an empty region (max not above min) is the whole screen.
    Vector2 regionMin, regionMax;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";

    Vector2 value() const { return value_; }
    // Where the knob is drawn: the centre plus the value times the radius.
    Vector2 handlePosition() const { return dragging_ ? handle_ : center; }
    Vector2 origin() const { return dragging_ ? origin_ : center; }
    bool isDragging() const { return dragging_; }

    void Update() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<VirtualJoystick>& t);

private:
    bool InRegion(Vector2 p) const;
    void TryBegin(InputWorld& input);
    void Release();
    void WriteAxes();

    bool dragging_ = false;
    int finger_ = -1; // -1: the mouse
    Vector2 origin_, handle_, value_;
};

} // namespace engine
