/*
 * Evaluates a curve through timed keys and edits those keys. The constructor and SetKeys tidy a
 * whole list, while AddKey and MoveKey find the right place for one key, so the list stays sorted
 * with unique, finite times. Evaluate depends on that order: it wraps the time into the key range,
 * finds the segment by binary search and blends its two keys.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {
bool EarlierThan(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// Keys become sorted, finite in time and unique per time; the first of equal times wins.
void Tidy(std::vector<Keyframe>& keys) {
    // Must come before the sort, since a NaN time has no place in the ordering.
    std::erase_if(keys, [](const Keyframe& k) { return !std::isfinite(k.time); });
    // Stable, so keys with equal times keep their input order and the first one given survives the
    // next step.
    std::stable_sort(keys.begin(), keys.end(), EarlierThan);
    keys.erase(std::unique(keys.begin(), keys.end(),
                           [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
               keys.end());
}

float Hermite(const Keyframe& k0, const Keyframe& k1, float time) {
    // A step holds the left value up to the next key; returning early also keeps infinities out of
    // the arithmetic below.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    float dt = k1.time - k0.time;
    float s = (time - k0.time) / dt;
    // Slopes are per unit of time, but s runs from 0 to 1 over the segment, so they are scaled by
    // its length.
    float m0 = k0.outTangent * dt;
    float m1 = k1.inTangent * dt;
    // Hermite basis in factored form, so a flat segment comes out exact.
    float blend = s * s * (3 - 2 * s);
    // With flat tangents both slope terms vanish: from (0, 0) to (2, 10) at time 0.5, s is 0.25,
    // blend is 0.15625 and the result is 1.5625.
    float startSlope = s * (s - 1) * (s - 1);
    float endSlope = s * s * (s - 1);
    return k0.value + (k1.value - k0.value) * blend + startSlope * m0 + endSlope * m1;
}
} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keyframes(std::move(keys)) {
    Tidy(keyframes);
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keyframes = std::move(keys);
    Tidy(keyframes);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero below, so the curve becomes a single key with the start
    // value.
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart, 0, 0}});
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve(
        {Keyframe{timeStart, valueStart, slope, slope}, Keyframe{timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart, 0, 0}});
    return AnimationCurve({Keyframe{timeStart, valueStart, 0, 0}, Keyframe{timeEnd, valueEnd, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return Linear(timeStart, value, timeEnd, value);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.time)) return -1;
    // Finds the first key that is not earlier, which is both the only possible duplicate and the
    // insertion point that keeps the order.
    auto at = std::lower_bound(keyframes.begin(), keyframes.end(), key, EarlierThan);
    if (at != keyframes.end() && at->time == key.time) return -1;
    return static_cast<int>(keyframes.insert(at, key) - keyframes.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || static_cast<std::size_t>(index) >= keyframes.size() || !std::isfinite(key.time))
        return -1;
    auto at = std::lower_bound(keyframes.begin(), keyframes.end(), key, EarlierThan);
    // The key being moved may keep its own time. All checks come before the erase, so a refused
    // move leaves the curve unchanged.
    if (at != keyframes.end() && at->time == key.time && at - keyframes.begin() != index) return -1;
    keyframes.erase(keyframes.begin() + index);
    // The index can shift: with times 0, 1 and 2, moving key 0 to time 1.5 returns 1.
    return AddKey(key);
}

bool AnimationCurve::RemoveKey(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= keyframes.size()) return false;
    keyframes.erase(keyframes.begin() + index);
    return true;
}

float AnimationCurve::WrapTime(float time) const {
    float start = startTime();
    float end = endTime();
    // A time inside the range, or NaN, takes Clamp and passes through unchanged.
    WrapMode mode = time < start ? preWrapMode : (time > end ? postWrapMode : WrapMode::Clamp);
    switch (mode) {
    case WrapMode::Loop:
        // For keys from 1 to 3, time 3.5 loops to 1.5, while PingPong below turns it back to 2.5.
        return start + Mathf::Repeat(time - start, end - start);
    case WrapMode::PingPong:
        return start + Mathf::PingPong(time - start, end - start);
    case WrapMode::Clamp:
        break;
    }
    return time;
}

float AnimationCurve::Evaluate(float time) const {
    if (keyframes.empty()) return 0.0f;
    const Keyframe& first = keyframes.front();
    if (keyframes.size() == 1) return first.value;
    const Keyframe& last = keyframes.back();

    float t = WrapTime(time);
    // Written so that NaN falls into the first branch and never reaches the search.
    if (!(t > first.time)) return first.value;
    // Covers Clamp past the end, since WrapTime returns such times as they are.
    if (!(t < last.time)) return last.value;
    // Finds the first key strictly later than t, so a time exactly on a middle key starts the
    // segment to its right. Here t lies strictly between the first and last keys, so both right
    // and right - 1 exist.
    auto right = std::upper_bound(keyframes.begin(), keyframes.end(), t,
                                  [](float value, const Keyframe& k) { return value < k.time; });
    return Hermite(*(right - 1), *right, t);
}

} // namespace engine
