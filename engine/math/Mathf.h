#pragma once

#include <limits>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Scalar helpers in degrees, with the clamping and wrapping rules game code expects.
// Every function is pure and total: NaN in gives NaN (or a clamped bound) out, never a hang.
struct Mathf {
    Mathf() = delete;

    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // Smallest positive float, as the engine's Epsilon (denormal min).
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b, in 0..1; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    static float LerpAngle(float a, float b, float t);

    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // Shortest signed difference from current to target, in [-180, 180].
    static float DeltaAngle(float current, float target);

    // t wrapped into [0, length]; 0 when length is 0.
    static float Repeat(float t, float length);
    // t bounced between 0 and length.
    static float PingPong(float t, float length);
    static float SmoothStep(float from, float to, float t);

    static bool Approximately(float a, float b);
    // +1 for zero, as the engine has always done.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    // Critically damped spring towards target; lands on the target and never passes it.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float deltaTime) {
        return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
    }
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float maxSpeed, float deltaTime);
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float deltaTime) {
        return SmoothDampAngle(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
    }

    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
        return Vector3::MoveTowards(current, target, maxDistanceDelta);
    }
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime) {
        return Vector3::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
    }
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                                 float maxMagnitudeDelta) {
        return Vector3::RotateTowards(current, target, maxRadiansDelta, maxMagnitudeDelta);
    }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return Vector2::Lerp(a, b, t); }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        return Vector2::MoveTowards(current, target, maxDistanceDelta);
    }
};

} // namespace engine
