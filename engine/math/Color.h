/*
 * Holds a colour as four floats whose operators work on each channel, alpha included, and never
 * clamp, so sums and differences can leave 0..1; both lerps are built on them.
 */
#pragma once

namespace engine {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Alpha scales with the rest: white() * 0.5f is (0.5, 0.5, 0.5, 0.5), not an opaque grey.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color LerpUnclamped(Color x, Color y, float t) { return x + (y - x) * t; }
    // Limits t to 0..1 first, so t = 1.5 gives the same as t = 1; a NaN t fails both comparisons
    // and passes through.
    static constexpr Color Lerp(Color x, Color y, float t) {
        return LerpUnclamped(x, y, t < 0 ? 0 : (t > 1 ? 1 : t));
    }
};

} // namespace engine
