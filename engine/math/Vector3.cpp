#include "engine/math/Vector3.h"

#include <algorithm>

namespace engine {

namespace {
// Two vectors as unit directions, their lengths and the cosine of the angle between them.
struct Arc {
    Vector3 from, to;
    float fromLength, toLength, cosine;
};

// False when either vector is too short to have a direction.
bool ArcBetween(Vector3 a, Vector3 b, Arc& arc) {
    arc.fromLength = a.magnitude();
    arc.toLength = b.magnitude();
    if (arc.fromLength < 1e-6f || arc.toLength < 1e-6f) return false;
    arc.from = a / arc.fromLength;
    arc.to = b / arc.toLength;
    arc.cosine = std::clamp(Vector3::Dot(arc.from, arc.to), -1.0f, 1.0f);
    return true;
}

// The start direction turned by the angle toward the end one, in their plane (about any right
// angle when they are parallel).
Vector3 TurnedAlong(const Arc& arc, float radians) {
    Vector3 side = arc.to - arc.from * arc.cosine;
    if (side.sqrMagnitude() < 1e-12f)
        side = Vector3::Cross(arc.from, std::fabs(arc.from.y) < 0.99f ? Vector3::up() : Vector3::right());
    return arc.from * std::cos(radians) + side.normalized() * std::sin(radians);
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
    Arc arc;
    if (!ArcBetween(current, target, arc)) return MoveTowards(current, target, maxMagnitudeDelta);
    float angle = std::acos(arc.cosine);
    float gap = arc.toLength - arc.fromLength;
    float length = std::fabs(gap) <= maxMagnitudeDelta
                       ? arc.toLength
                       : arc.fromLength + (gap >= 0 ? 1.0f : -1.0f) * maxMagnitudeDelta;
    if (angle <= maxRadiansDelta) return arc.to * length;
    // Turning away never goes past the opposite direction.
    float turn = std::max(maxRadiansDelta, angle - 3.14159265358979f);
    return TurnedAlong(arc, turn) * length;
}

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    Arc arc;
    if (!ArcBetween(a, b, arc)) return LerpUnclamped(a, b, t);
    return TurnedAlong(arc, std::acos(arc.cosine) * t) *
           (arc.fromLength + (arc.toLength - arc.fromLength) * t);
}

} // namespace engine
