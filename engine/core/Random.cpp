#include "engine/core/Random.h"

#include <cmath>

namespace engine {

namespace {
uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr uint32_t RotateLeft(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// Points are drawn on an integer grid so the inside-the-ball test is exact on every machine:
// odd coordinates in [-(2^24 - 1), 2^24 - 1], with the unit ball at radius 2^24.
constexpr int64_t kGridRadius = int64_t{1} << 24;
constexpr int64_t kBallSquared = kGridRadius * kGridRadius;
// Directions come from points at least 1/16 out, so grid steps do not show in them.
constexpr int64_t kMinDirectionSquared = kBallSquared >> 8;
constexpr float kGridScale = 1.0f / static_cast<float>(kGridRadius);
// Each try lands inside with probability >= 0.3; running out of tries takes a broken generator.
constexpr int kMaxTries = 64;
} // namespace

void Random::Stream::InitState(int seed) {
    uint64_t x = static_cast<uint32_t>(seed);
    uint64_t a = SplitMix64(x);
    uint64_t b = SplitMix64(x);
    SetState(State{{static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
                    static_cast<uint32_t>(b >> 32)}});
}

void Random::Stream::SetState(const State& s) {
    if (s == State{}) {
        InitState(0);
        return;
    }
    current = s;
}

uint32_t Random::Stream::NextUInt() {
    auto& s = current.words;
    uint32_t result = RotateLeft(s[1] * 5, 7) * 9;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 11);
    return result;
}

uint32_t Random::Stream::Below(uint32_t bound) {
    // Lemire's multiply-shift with rejection of the short first slice.
    uint64_t m = uint64_t{NextUInt()} * bound;
    auto low = static_cast<uint32_t>(m);
    if (low < bound) {
        uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = uint64_t{NextUInt()} * bound;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

int Random::Stream::Range(int minInclusive, int maxExclusive) {
    if (minInclusive == maxExclusive) return minInclusive;
    int64_t lo = minInclusive, hi = maxExclusive;
    if (lo < hi) return static_cast<int>(lo + Below(static_cast<uint32_t>(hi - lo)));
    return static_cast<int>(lo - Below(static_cast<uint32_t>(lo - hi)));
}

float Random::Stream::value() {
    // 24 bits fill a float's mantissa; dividing by the top value reaches 0 and 1 exactly.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Stream::Range(float minInclusive, float maxInclusive) {
    double lo = minInclusive, hi = maxInclusive;
    // Double keeps -FLT_MAX..FLT_MAX finite; fma rounds once, so no compiler can contract it differently.
    double r = std::fma(hi - lo, static_cast<double>(value()), lo);
    double bottom = lo < hi ? lo : hi;
    double top = lo < hi ? hi : lo;
    if (r < bottom) r = bottom;
    if (r > top) r = top;
    return static_cast<float>(r);
}

namespace {
int64_t GridCoordinate(uint32_t bits) {
    return 2 * static_cast<int64_t>(bits >> 8) - (kGridRadius - 1);
}

// Grid values stay below 2^25, so the conversion to double is exact.
float Scaled(int64_t coordinate, double length) {
    return static_cast<float>(static_cast<double>(coordinate) / length);
}
} // namespace

Vector3 Random::Stream::insideUnitSphere() {
    for (int i = 0; i < kMaxTries; ++i) {
        int64_t x = GridCoordinate(NextUInt()), y = GridCoordinate(NextUInt()),
                z = GridCoordinate(NextUInt());
        if (x * x + y * y + z * z <= kBallSquared) {
            return {static_cast<float>(x) * kGridScale, static_cast<float>(y) * kGridScale,
                    static_cast<float>(z) * kGridScale};
        }
    }
    return Vector3::zero();
}

Vector2 Random::Stream::insideUnitCircle() {
    for (int i = 0; i < kMaxTries; ++i) {
        int64_t x = GridCoordinate(NextUInt()), y = GridCoordinate(NextUInt());
        if (x * x + y * y <= kBallSquared) {
            return {static_cast<float>(x) * kGridScale, static_cast<float>(y) * kGridScale};
        }
    }
    return Vector2::zero();
}

Vector3 Random::Stream::onUnitSphere() {
    for (int i = 0; i < kMaxTries; ++i) {
        int64_t x = GridCoordinate(NextUInt()), y = GridCoordinate(NextUInt()),
                z = GridCoordinate(NextUInt());
        int64_t sq = x * x + y * y + z * z;
        if (sq <= kBallSquared && sq >= kMinDirectionSquared) {
            double length = std::sqrt(static_cast<double>(sq));
            return {Scaled(x, length), Scaled(y, length), Scaled(z, length)};
        }
    }
    return Vector3::up();
}

Quaternion Random::Stream::rotation() {
    // A uniform point of the 4-ball, pushed out to its surface, is a uniform rotation.
    for (int i = 0; i < kMaxTries; ++i) {
        int64_t x = GridCoordinate(NextUInt()), y = GridCoordinate(NextUInt()),
                z = GridCoordinate(NextUInt()), w = GridCoordinate(NextUInt());
        int64_t sq = x * x + y * y + z * z + w * w;
        if (sq <= kBallSquared && sq >= kMinDirectionSquared) {
            double length = std::sqrt(static_cast<double>(sq));
            return {Scaled(x, length), Scaled(y, length), Scaled(z, length), Scaled(w, length)};
        }
    }
    return Quaternion::identity();
}

Random::Stream& Random::defaultStream() {
    static Stream stream(0);
    return stream;
}

} // namespace engine
