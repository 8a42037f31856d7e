/*
 * A two-float value type for planar arithmetic, with lengths, blends and bounded steps. Operators
 * return new values, and the compound ones assign through them, so each formula exists once.
 * Conversions to and from Vector3 are explicit because going down to two components loses z.
 */
#pragma once

#include <cmath>

#include "engine/math/Vector3.h"

namespace engine {

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr explicit Vector2(Vector3 v) : x(v.x), y(v.y) {}
    // z becomes 0, so a trip from Vector3 to Vector2 and back flattens the vector.
    constexpr explicit operator Vector3() const { return {x, y, 0}; }

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 right() { return {1, 0}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector2&) const = default;

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector2 normalized() const {
        float m = magnitude();
        // Vectors no longer than 1e-5 give zero, which avoids dividing by a vanishing length.
        return m > 1e-5f ? *this / m : zero();
    }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        Vector2 to = target - current;
        float sq = to.sqrMagnitude();
        // The zero test guards the division below even when the limit is negative. Returning
        // target itself makes arrival exact, so callers can compare with ==.
        if (sq == 0 || (maxDistanceDelta >= 0 && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
        // From (0, 0) towards (3, 4) with a limit of 2, the unit direction (0.6, 0.8) gives (1.2,
        // 1.6). A negative limit steps away from the target.
        return current + to / std::sqrt(sq) * maxDistanceDelta;
    }
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y); }
};

constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

} // namespace engine
