/*
 * Turns a finger or mouse drag into a direction and publishes it as two virtual axes. Each Update
 * first looks for a new drag if none is active, then follows the one it has, remembered across
 * frames by dragging_ and finger_. A drag ends through Release, which also runs on disable.
 */
#include "engine/input/VirtualJoystick.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputWorld.h"

namespace engine {

bool VirtualJoystick::InRegion(Vector2 p) const {
    // One empty side is enough to mean the whole screen, so the default of two zero corners
    // accepts any point.
    if (!(regionMax.x > regionMin.x) || !(regionMax.y > regionMin.y)) return true;
    return p.x >= regionMin.x && p.x <= regionMax.x && p.y >= regionMin.y && p.y <= regionMax.y;
}

void VirtualJoystick::TryBegin(InputWorld& input) {
    for (const Touch& t : input.touches())
        if (t.phase == TouchPhase::Began && InRegion(t.position) && !input.StartedOverUI(t.fingerId)) {
            dragging_ = true;
            finger_ = t.fingerId;
            origin_ = dynamicCenter ? t.position : center;
            return;
        }
    if (input.touches().empty() && input.MouseButton(0, InputWorld::Edge::Down) &&
        InRegion(input.mousePosition()) && !input.StartedOverUI(-1)) {
        dragging_ = true;
        finger_ = -1;
        origin_ = dynamicCenter ? input.mousePosition() : center;
    }
}

void VirtualJoystick::Update() {
    InputWorld& input = InputWorld::For(gameObject().world());
    if (!dragging_) TryBegin(input);
    if (!dragging_) return;
    // Stays false when the finger is no longer in the list, so a vanished touch releases the stick
    // too.
    bool held = false;
    Vector2 pointer;
    if (finger_ >= 0) {
        for (const Touch& t : input.touches())
            if (t.fingerId == finger_) {
                held = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
                pointer = t.position;
            }
    } else {
        // A mouse drag begun above is tested in the same Update, so it survives only if Held is
        // already true on the Down frame.
        held = input.MouseButton(0, InputWorld::Edge::Held);
        pointer = input.mousePosition();
    }
    if (!held) return Release();
    // With origin (200, 200) and radius 100, a pointer at (500, 200) gives (3, 0), cut to (1, 0),
    // and the knob sits at (300, 200).
    Vector2 v = radius > 0 ? (pointer - origin_) / radius : Vector2{};
    if (v.sqrMagnitude() > 1) v = v.normalized();
    value_ = v;
    handle_ = origin_ + v * radius;
    WriteAxes();
}

void VirtualJoystick::Release() {
    // Read before the reset: an idle stick must not zero axes that something else may have set.
    bool was = dragging_;
    dragging_ = false;
    finger_ = -1;
    value_ = {};
    handle_ = center;
    if (was) WriteAxes();
}

void VirtualJoystick::OnDisable() {
    // Virtual axes hold their last value, so a stick disabled in mid-drag would otherwise go on
    // steering.
    Release();
}

void VirtualJoystick::WriteAxes() {
    InputWorld& input = InputWorld::For(gameObject().world());
    // An empty name turns that direction off.
    if (!horizontalAxis.empty()) input.SetVirtualAxis(horizontalAxis, value_.x);
    if (!verticalAxis.empty()) input.SetVirtualAxis(verticalAxis, value_.y);
}

void VirtualJoystick::Reflect(TypeBuilder<VirtualJoystick>& t) {
    t.Field("radius", &VirtualJoystick::radius)
        .Field("dynamicCenter", &VirtualJoystick::dynamicCenter)
        .Field("center", &VirtualJoystick::center)
        .Field("regionMin", &VirtualJoystick::regionMin)
        .Field("regionMax", &VirtualJoystick::regionMax)
        .Field("horizontalAxis", &VirtualJoystick::horizontalAxis)
        .Field("verticalAxis", &VirtualJoystick::verticalAxis);
}

} // namespace engine
