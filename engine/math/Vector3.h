/*
 * A three-float value type with the arithmetic, products, angles and bounded steps that the
 * rotation, matrix and navigation code builds on. By its named directions, y is up, z is forward
 * and x is right. Short or zero vectors get a defined result in normalized, Project and Angle, so
 * callers need no check of their own before those calls. The clamped blends limit t and pass it to
 * their unclamped versions.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr Vector3& operator/=(float s) { return *this = *this / s; }
    // Exact comparison of components, with no tolerance; a NaN component makes a vector unequal
    // even to itself.
    constexpr bool operator==(const Vector3&) const = default;

    // Index 0 is x and 1 is y; any other index selects z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector3 normalized() const {
        float m = magnitude();
        // Anything no longer than 1e-5 becomes an exact zero vector, which the quaternion builders
        // test for with == to detect a missing direction.
        return m > 1e-5f ? *this / m : zero();
    }
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Cross(up(), forward()) is right(), and swapping the arguments flips the sign. LookRotation
    // relies on this order to build its axes.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, t < 0 ? 0 : (t > 1 ? 1 : t));
    }
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (2,
    // 0, 0) gives 6 / 4 = 1.5 and so (3, 0, 0). A near-zero normal projects to zero, which makes
    // ProjectOnPlane return v unchanged.
    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        float sq = onNormal.sqrMagnitude();
        return sq < 1e-12f ? zero() : onNormal * (Dot(v, onNormal) / sq);
    }
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
    // The direction mirrored about a plane of unit normal `inNormal`, as a bounce sends it.
    static constexpr Vector3 Reflect(Vector3 inDirection, Vector3 inNormal) {
        // With normal (0, 1, 0), the direction (1, -1, 0) has dot -1, so twice the normal is added
        // and the result is (1, 1, 0).
        return inDirection - inNormal * (2 * Dot(inNormal, inDirection));
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        float sq = v.sqrMagnitude();
        // Comparing squares saves a root when v is already short enough. An infinite limit squares
        // to infinity, so v passes through untouched, as SmoothDamp needs when no speed limit is
        // set.
        return sq > maxLength * maxLength ? v.normalized() * maxLength : v;
    }
    // Unsigned angle in degrees between two directions.
    static float Angle(Vector3 from, Vector3 to) {
        float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denom < 1e-15f) return 0;
        float d = Dot(from, to) / denom;
        // Rounding can push the cosine of parallel vectors slightly past 1, where acos would
        // return NaN.
        d = d < -1 ? -1 : (d > 1 ? 1 : d);
        return std::acos(d) * 57.29578f;
    }
    // Positive when the cross product from `from` to `to` does not point against axis: forward to
    // right about up is +90, and the reverse is -90. Only the sign of the dot is used, so axis can
    // have any length.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        float a = Angle(from, to);
        return Dot(axis, Cross(from, to)) < 0 ? -a : a;
    }
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    // Steps at most maxDistanceDelta along the straight line; lands exactly on target.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
        Vector3 to = target - current;
        float sq = to.sqrMagnitude();
        // Equal points return before the division by the root below, whatever the sign of the
        // limit. A limit that covers the gap returns target itself, free of rounding.
        if (sq == 0 || (maxDistanceDelta >= 0 && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
        // A negative limit moves away from target along the same line, without bound.
        return current + to / std::sqrt(sq) * maxDistanceDelta;
    }
    // Critically damped spring towards target that never passes it.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    // Turns the direction along the great arc and changes the length linearly, t clamped to [0, 1];
    // a zero vector at either end makes it a straight lerp.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t) {
        return SlerpUnclamped(a, b, t < 0 ? 0 : (t > 1 ? 1 : t));
    }
    static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t);
    // Turns the direction by at most maxRadiansDelta and the length by at most maxMagnitudeDelta.
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                                 float maxMagnitudeDelta);
    // Catches both NaN and infinity; DetourMesh checks positions with it before querying the mesh.
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
};

constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

} // namespace engine
