/*
 * Builds, blends and converts rotations, taking and returning angles in degrees while the
 * trigonometry runs in radians. Input too short to give a direction falls back to the identity, or
 * to zero angles, instead of being divided by. LookRotation builds its axes and hands them to
 * FromBasis, or turns to FromToRotation when forward lies along upwards. RotateTowards measures
 * with Angle and moves with SlerpUnclamped, which passes nearly equal rotations on to
 * LerpUnclamped.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kDeg2Rad = 3.14159265358979f / 180.0f;
constexpr float kRad2Deg = 180.0f / 3.14159265358979f;

// Expects three perpendicular unit axes. Each branch takes the root for the component that is
// safely large and divides by s, four times that component, so s stays away from zero. A half turn
// about y has trace -1 and m11 = 1, so the third branch gets s = 4 and y = 1.
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    // Columns of the rotation matrix are the rotated x, y and z axes.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

float Wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative remainder plus 360 can round to exactly 360, which would break the [0, 360)
    // range.
    return r >= 360.0f ? 0.0f : r;
}
} // namespace

// Rotates v with two cross products instead of building a matrix; this holds for unit quaternions
// only. A quarter turn about y takes (0, 0, 1) to t = (1.414, 0, 0), then t * w adds (1, 0, 0) and
// the last cross adds (0, 0, -1), giving (1, 0, 0).
Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 qv{x, y, z};
    Vector3 t = Vector3::Cross(qv, v) * 2.0f;
    return v + t * w + Vector3::Cross(qv, t);
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(Dot(*this, *this));
    if (m < 1e-12f || !std::isfinite(m)) return identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    // The exact comparison works because Vector3::normalized returns a true zero vector for an
    // axis that is too short.
    if (n == Vector3::zero()) return identity();
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    // The rightmost factor acts first, which gives the z, x, y order; eulerAngles depends on this
    // same order.
    return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) * AngleAxis(ez, Vector3::forward());
}

// Gives angles for the same rotation, not always the ones passed to Euler(): cx is never negative,
// so x stays within 90 degrees of level, and Euler(100, 0, 0) reads back as about (80, 180, 180).
Vector3 Quaternion::eulerAngles() const {
    // Double precision: near the poles yaw and roll come from matrix entries of order cos(x).
    double n = std::sqrt(double{x} * x + double{y} * y + double{z} * z + double{w} * w);
    if (!(n > 1e-12) || !std::isfinite(n)) return Vector3::zero();
    double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    double m02 = 2 * (qx * qz + qw * qy);
    double m22 = 1 - 2 * (qx * qx + qy * qy);
    double m10 = 2 * (qx * qy + qw * qz);
    double m11 = 1 - 2 * (qx * qx + qz * qz);
    double m12 = 2 * (qy * qz - qw * qx);
    double m00 = 1 - 2 * (qy * qy + qz * qz);
    double m20 = 2 * (qx * qz - qw * qy);
    // atan2 rather than asin keeps x precise right up to the pole.
    double cx = std::sqrt(m10 * m10 + m11 * m11);
    double ex = std::atan2(-m12, cx);
    double ey, ez;
    if (cx > 1e-9) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: only yaw minus (or plus) roll is defined, so the roll folds into the yaw.
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    constexpr double toDegrees = 180.0 / 3.14159265358979323846;
    return {Wrap360(static_cast<float>(ex * toDegrees)), Wrap360(static_cast<float>(ey * toDegrees)),
            Wrap360(static_cast<float>(ez * toDegrees))};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    Vector3 f = forward.normalized();
    if (f == Vector3::zero()) return identity();
    Vector3 r = Vector3::Cross(upwards, f);
    if (r.sqrMagnitude() < 1e-10f) {
        // Looking straight along the up vector: any roll will do, keep it stable.
        return FromToRotation(Vector3::forward(), f);
    }
    r = r.normalized();
    // Recomputed from f and r because upwards need not be perpendicular to forward; it only
    // settles the roll.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) return identity();
    float d = Vector3::Dot(a, b);
    if (d > 0.999999f) return identity();
    // Opposite directions leave the cross product near zero, so a half turn is made about some
    // perpendicular axis. The y axis steps in when a lies along x.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin and w is 1 + cos of the full angle, so normalising yields
    // the half angle without trigonometry: at 90 degrees both are 1 and become 0.707.
    return Quaternion{c.x, c.y, c.z, 1 + d}.normalized();
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
    Quaternion b = bIn;
    float d = Dot(a, b);
    // q and -q are the same rotation, so flipping b when the dot is negative picks the shorter
    // arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Close to 1 the sine below nears zero and the weights lose precision, while a straight blend
    // is almost identical.
    if (d > 0.9995f) return LerpUnclamped(a, b, t);
    float theta = std::acos(std::clamp(d, -1.0f, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
    return Quaternion{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t,
                      a.z + (sign * b.z - a.z) * t, a.w + (sign * b.w - a.w) * t}
        .normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::fabs(Dot(a.normalized(), b.normalized()));
    // The absolute value treats q and -q as equal. Rotations within roughly 0.16 degrees count as
    // 0, and RotateTowards then returns its target directly.
    return d > 0.999999f ? 0.0f : 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. The cap at 1 prevents overshoot, while a
    // negative limit turns away from the target.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

bool Quaternion::IsFinite() const {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
}

} // namespace engine
