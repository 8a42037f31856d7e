#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// What a curve does outside its keys' time range. Once holds the end value, like Clamp.
enum class WrapMode { Clamp, Once = Clamp, Loop, PingPong };

// Tangents are slopes (value per second); an infinite tangent makes the segment a step.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    constexpr bool operator==(const Keyframe&) const = default;
};

// Cubic Hermite curve over keyframes kept sorted by time, at most one key per time.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys with a non-finite time are dropped; of keys sharing a time the first one stays.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends: slow in, slow out.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // 0 for an empty curve; the value of a lone key everywhere.
    float Evaluate(float time) const;

    // Index of the new key, or -1 when a key already sits at that time or the time is not finite.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    // Replaces the key at index, which may move; returns its new index or -1 (bad index, time taken).
    int MoveKey(int index, const Keyframe& key);
    // False for an index out of range.
    bool RemoveKey(int index);
    void SetKeys(std::vector<Keyframe> keys);
    void ClearKeys() { keyframes.clear(); }

    const std::vector<Keyframe>& keys() const { return keyframes; }
    std::size_t keyCount() const { return keyframes.size(); }
    // Time of the first and last key; 0 for an empty curve.
    float startTime() const { return keyframes.empty() ? 0.0f : keyframes.front().time; }
    float endTime() const { return keyframes.empty() ? 0.0f : keyframes.back().time; }
    float duration() const { return endTime() - startTime(); }

    bool operator==(const AnimationCurve&) const = default;

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

private:
    float WrapTime(float time) const;

    std::vector<Keyframe> keyframes;
};

} // namespace engine
