/*
 * Stores one corner and a size and works out the far corner and centre on each call, so changing x
 * or y moves the rectangle without resizing it.
 */
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// An axis-aligned rectangle from its lower-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // Left and bottom edges count as inside, right and top ones do not: Rect(0, 0, 10, 10) holds
    // (0, 0) but not (10, 5). A zero or negative width or height contains no point.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace engine
