#include "engine/math/Vector3.h"

#include <algorithm>

namespace engine {

namespace {
// The unit vector at right angles to unit a, in the plane of a and unit b and pointing towards b
// (any right angle to a when the two are parallel); d is their dot product.
Vector3 SideTowards(Vector3 a, Vector3 b, float d) {
    Vector3 side = b - a * d;
    if (side.sqrMagnitude() < 1e-12f)
        side = Vector3::Cross(a, std::fabs(a.y) < 0.99f ? Vector3::up() : Vector3::right());
    return side.normalized();
}
} // namespace

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 originalTarget = target;
    // The speed limit caps the whole step, not each axis, so diagonals are not faster.
    Vector3 change = ClampMagnitude(current - target, std::max(0.0f, maxSpeed) * smoothTime);
    target = current - change;
    Vector3 temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * decay;
    Vector3 output = target + (change + temp) * decay;
    if (Dot(originalTarget - current, output - originalTarget) > 0) {
        output = originalTarget;
        currentVelocity = zero();
    }
    return output;
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    float fromLength = current.magnitude();
    float toLength = target.magnitude();
    if (fromLength < 1e-6f || toLength < 1e-6f) return MoveTowards(current, target, maxMagnitudeDelta);

    Vector3 a = current / fromLength;
    Vector3 b = target / toLength;
    float d = std::clamp(Dot(a, b), -1.0f, 1.0f);
    float angle = std::acos(d);
    float gap = toLength - fromLength;
    float length = std::fabs(gap) <= maxMagnitudeDelta
                       ? toLength
                       : fromLength + (gap >= 0 ? 1.0f : -1.0f) * maxMagnitudeDelta;
    if (angle <= maxRadiansDelta) return b * length;

    Vector3 side = SideTowards(a, b, d);
    // Turning away never goes past the opposite direction.
    float turn = std::max(maxRadiansDelta, angle - 3.14159265358979f);
    return (a * std::cos(turn) + side * std::sin(turn)) * length;
}

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    float fromLength = a.magnitude();
    float toLength = b.magnitude();
    if (fromLength < 1e-6f || toLength < 1e-6f) return LerpUnclamped(a, b, t);

    Vector3 from = a / fromLength;
    Vector3 to = b / toLength;
    float d = std::clamp(Dot(from, to), -1.0f, 1.0f);
    float turn = std::acos(d) * t;
    float length = fromLength + (toLength - fromLength) * t;
    return (from * std::cos(turn) + SideTowards(from, to, d) * std::sin(turn)) * length;
}

} // namespace engine
