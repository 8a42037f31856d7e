/*
 * Scalar helpers for wrapping, angles and easing. The angle functions take the shorter way round
 * from DeltaAngle, which rests on Repeat, and then use plain arithmetic. Nothing is stored between
 * calls: SmoothDamp keeps its velocity in the caller's variable, which must be passed back each
 * time.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Mathf::Repeat(float t, float length) {
    // Avoids dividing by zero below. Negative t wraps upward: Repeat(-1, 3) is 2.
    if (length == 0.0f) return 0.0f;
    // Closed form, no loop: huge or NaN inputs cost the same as small ones.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // Folds a double-length cycle: for length 3, t = 4 gives 3 - |4 - 3| = 2.
    return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // Brings the result into -180..180: from 10 to 350 the raw 340 becomes -20.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Returns the target itself, so the last step cannot overshoot. A negative maxDelta fails this
    // test and moves away from the target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Steps toward an unwrapped target: from 350 to 10 with maxDelta 5 it aims at 370 and returns
    // 355.
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // Flattens both ends: 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

bool Mathf::Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude, about 0.001 near 1000; the Epsilon term keeps
    // it above zero near 0.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // Also catches NaN, and leaves the velocity untouched.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Pade approximation of exp(-x); stays in (0, 1] for any x >= 0.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float originalTarget = target;
    // Limits speed by limiting distance: maxSpeed 10 and smoothTime 0.3 let at most 3 units of the
    // gap count.
    float maxChange = std::max(0.0f, maxSpeed) * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    // Uses the old velocity, so it must come before the update below.
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Compares with the unclamped target; starting exactly on it counts as passed, so the motion
    // stops there.
    bool passed = originalTarget > current   ? output > originalTarget
                  : originalTarget < current ? output < originalTarget
                                             : true;
    if (passed) {
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
    // The result is not wrapped and may leave 0..360.
    return SmoothDamp(current, current + DeltaAngle(current, target), currentVelocity, smoothTime, maxSpeed,
                      deltaTime);
}

} // namespace engine
