#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Color.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace engine {

// A view into the world along the object's forward axis, over the whole screen.
// Viewport points run from (0, 0) at the bottom left to (1, 1) at the top right, screen points
// over the screen's pixels; the third coordinate is the depth in front of the camera, in world units.
class Camera : public Component {
public:
    float fieldOfView = 60; // vertical, degrees; used within [0.00001, 179]
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5; // half the view's height in world units
    float depth = 0;
    // What a window fills the view with before drawing.
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0};
    // The part of the window the view takes, in viewport units.
    Rect rect{0, 0, 1, 1};

    // The first enabled camera on an active object tagged "MainCamera", in the order they were
    // enabled; null when there is none.
    static Camera* main();

    // Width over height of the screen.
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Vector3 WorldToViewportPoint(Vector3 position) const;
    Vector3 ViewportToWorldPoint(Vector3 position) const;
    Vector3 WorldToScreenPoint(Vector3 position) const;
    Vector3 ScreenToWorldPoint(Vector3 position) const;
    Vector3 ScreenToViewportPoint(Vector3 position) const;
    Vector3 ViewportToScreenPoint(Vector3 position) const;
    // From the near plane through the point, away from the camera.
    Ray ViewportPointToRay(Vector3 position) const;
    Ray ScreenPointToRay(Vector3 position) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Camera>& t);

private:
    // Half extents of the view at depth 1 (perspective) or at any depth (orthographic).
    void HalfExtents(float& halfWidth, float& halfHeight) const;

private:
    friend class RenderWorld;
    int32_t renderSlot_ = -1; // place in the render world's list of its kind
};

} // namespace engine
