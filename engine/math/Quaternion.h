/*
 * Holds a rotation as four floats and offers the products, builders, blends and angle conversions
 * that work on it. Rotations chain by multiplication with the right-hand one acting first, and
 * multiplying by a vector rotates it. Nothing enforces unit length: the four-value constructor
 * stores what it is given, so callers with raw values should go through normalized().
 */
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// Unit quaternion rotation. Euler angles are in degrees and apply z, then x, then y.
struct Quaternion {
    // The defaults are the identity, so a fresh Quaternion leaves vectors unturned.
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    constexpr Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(Vector3 v) const;
    // Compares components, so q and -q are unequal although they rotate alike; Angle treats them
    // as the same.
    constexpr bool operator==(const Quaternion&) const = default;

    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    Quaternion normalized() const;
    // Negating the vector part inverts a unit quaternion only, since there is no division by the
    // squared length.
    static constexpr Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }

    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    // Euler angles in [0, 360), the inverse of Euler().
    Vector3 eulerAngles() const;

    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    // t outside 0..1 carries on past either end, which Slerp rules out by clamping first.
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shorter arc.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    // Angle in degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);

    bool IsFinite() const;
};

} // namespace engine
