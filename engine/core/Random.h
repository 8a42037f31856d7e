#pragma once

#include <array>
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Seedable random numbers that are the same on every machine for one seed: xoshiro128** seeded
// through splitmix64, mapped to ranges with integer arithmetic and correctly rounded float steps.
// The static operations share one default stream (seed 0 until InitState), used from the main thread.
class Random {
public:
    // Generator state, for saving and restoring a sequence exactly.
    struct State {
        std::array<uint32_t, 4> words{};
        constexpr bool operator==(const State&) const = default;
    };

    // A private stream for a system that must not disturb (or be disturbed by) the default one.
    class Stream {
    public:
        explicit Stream(int seed = 0) { InitState(seed); }

        void InitState(int seed);
        State state() const { return current; }
        // An all-zero state would repeat zeros forever, so it is replaced by the seed-0 state.
        void SetState(const State& s);

        // Raw 32 bits.
        uint32_t NextUInt();
        // In [minInclusive, maxExclusive); min when they are equal; in (max, min] when max < min.
        int Range(int minInclusive, int maxExclusive);
        // Both ends inclusive, either order.
        float Range(float minInclusive, float maxInclusive);
        // In [0, 1], both ends inclusive.
        float value();
        Vector3 insideUnitSphere();
        Vector2 insideUnitCircle();
        Vector3 onUnitSphere();
        Quaternion rotation();

    private:
        // Uniform in [0, bound) without modulo bias; bound > 0.
        uint32_t Below(uint32_t bound);

        State current;
    };

    Random() = delete;

    static void InitState(int seed) { defaultStream().InitState(seed); }
    static State state() { return defaultStream().state(); }
    static void SetState(const State& s) { defaultStream().SetState(s); }

    static int Range(int minInclusive, int maxExclusive) {
        return defaultStream().Range(minInclusive, maxExclusive);
    }
    static float Range(float minInclusive, float maxInclusive) {
        return defaultStream().Range(minInclusive, maxInclusive);
    }
    static float value() { return defaultStream().value(); }
    static Vector3 insideUnitSphere() { return defaultStream().insideUnitSphere(); }
    static Vector2 insideUnitCircle() { return defaultStream().insideUnitCircle(); }
    static Vector3 onUnitSphere() { return defaultStream().onUnitSphere(); }
    static Quaternion rotation() { return defaultStream().rotation(); }

    static Stream& defaultStream();
};

} // namespace engine
