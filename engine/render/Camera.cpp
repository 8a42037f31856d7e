/*
 * Converts points between world, viewport and screen space, and turns viewport or screen points
 * into rays. Screen conversions to and from the world pass through viewport space, and both
 * viewport-world directions share HalfExtents, so they agree on the size of the view. Pixel sizes
 * come from the world's RenderWorld, whose camera list a camera joins on enable and leaves on
 * disable.
 */
#include "engine/render/Camera.h"

#include "engine/reflect/TypeBuilder.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderWorld.h"

namespace engine {

namespace {
// Keeps a division by the depth defined for a point in the camera's own plane.
float SafeDepth(float z) {
    constexpr float kTiny = 1e-7f;
    if (std::fabs(z) >= kTiny) return z;
    // signbit also tells -0.0 from 0.0, so a depth just behind the camera keeps its side.
    return std::signbit(z) ? -kTiny : kTiny;
}
} // namespace

Camera* Camera::main() {
    World* w = World::CurrentOrNull();
    RenderWorld* r = w ? RenderWorld::Find(*w) : nullptr;
    return r ? r->mainCamera() : nullptr;
}

int Camera::pixelWidth() const {
    RenderWorld* r = RenderWorld::Find(gameObject().world());
    return r ? r->screen.width : RenderWorld::kDefaultWidth;
}

int Camera::pixelHeight() const {
    RenderWorld* r = RenderWorld::Find(gameObject().world());
    return r ? r->screen.height : RenderWorld::kDefaultHeight;
}

float Camera::aspect() const {
    // Without the casts, 1080 / 1920 would be an integer division and give 0 instead of 0.5625.
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

void Camera::HalfExtents(float& halfWidth, float& halfHeight) const {
    if (orthographic) {
        // WorldToViewportPoint divides by the extents, so a zero or non-finite size becomes a tiny
        // one.
        float size = std::isfinite(orthographicSize) && orthographicSize != 0 ? orthographicSize : 1e-5f;
        halfHeight = size;
    } else {
        // The tangent grows without bound as the angle nears 180 degrees, and 0 would give a zero
        // divisor; a non-finite angle counts as 60.
        float fov = std::isfinite(fieldOfView) ? Mathf::Clamp(fieldOfView, 1e-5f, 179.0f) : 60.0f;
        halfHeight = std::tan(fov * 0.5f * Mathf::Deg2Rad);
    }
    halfWidth = halfHeight * aspect();
}

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
    const Transform& t = transform();
    Vector3 local = Quaternion::Inverse(t.rotation()) * (position - t.position());
    float hw, hh;
    HalfExtents(hw, hh);
    float scale = orthographic ? 1.0f : SafeDepth(local.z);
    // With a 90 degree view the half height is 1, so a local point at y 1 and depth 2 lands at 0.5
    // + 0.5 * 1 / 2 = 0.75. The depth returned is the unadjusted one, negative behind the camera.
    return {0.5f + 0.5f * local.x / (scale * hw), 0.5f + 0.5f * local.y / (scale * hh), local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 position) const {
    float hw, hh;
    HalfExtents(hw, hh);
    // This only multiplies, so depth 0 needs no guard: in perspective every such point falls on
    // the camera's position.
    float scale = orthographic ? 1.0f : position.z;
    Vector3 local{(2 * position.x - 1) * scale * hw, (2 * position.y - 1) * scale * hh, position.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 position) const {
    return {position.x / static_cast<float>(pixelWidth()), position.y / static_cast<float>(pixelHeight()),
            position.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 position) const {
    return {position.x * static_cast<float>(pixelWidth()), position.y * static_cast<float>(pixelHeight()),
            position.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Ray Camera::ViewportPointToRay(Vector3 position) const {
    // The distance must stay above 0: at 0 a perspective origin would coincide with the camera and
    // leave the ray no direction. The z passed in is ignored.
    float nearPlane = std::isfinite(nearClipPlane) && nearClipPlane > 0 ? nearClipPlane : 0.01f;
    Vector3 origin = ViewportToWorldPoint({position.x, position.y, nearPlane});
    if (orthographic) return Ray(origin, transform().forward());
    return Ray(origin, origin - transform().position());
}

Ray Camera::ScreenPointToRay(Vector3 position) const {
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

void Camera::OnEnable() {
    RenderWorld::For(gameObject().world()).Add(*this);
}

void Camera::OnDisable() {
    // Find may return null, in which case there is no list to leave.
    if (RenderWorld* r = RenderWorld::Find(gameObject().world())) r->Remove(*this);
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("rect", &Camera::rect);
}

} // namespace engine
