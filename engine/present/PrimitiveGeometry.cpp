#include "engine/present/PrimitiveGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {
constexpr int kSegments = 24; // around
constexpr int kRings = 12;    // from pole to pole

using Geometry = PrimitiveGeometry;

uint32_t Add(Geometry& g, Vector3 p, Vector3 n) {
    g.vertices.push_back({p, n});
    return static_cast<uint32_t>(g.vertices.size() - 1);
}

void Triangle(Geometry& g, uint32_t a, uint32_t b, uint32_t c) {
    g.indices.insert(g.indices.end(), {a, b, c});
}

// A flat face from its centre, its normal and two half edges u and v with u × v along the normal.
void Face(Geometry& g, Vector3 c, Vector3 n, Vector3 u, Vector3 v) {
    uint32_t a = Add(g, c - u - v, n), b = Add(g, c + u - v, n), d = Add(g, c + u + v, n),
             e = Add(g, c - u + v, n);
    Triangle(g, a, b, d);
    Triangle(g, a, d, e);
}

// Rings of a surface of revolution around y: each ring a height, a radius and a normal's (r, y).
struct Ring {
    float y, radius, ny, nr;
};

void Revolve(Geometry& g, const std::vector<Ring>& rings) {
    const uint32_t first = static_cast<uint32_t>(g.vertices.size());
    for (const Ring& r : rings)
        for (int s = 0; s <= kSegments; ++s) {
            float a = 2 * Mathf::PI * static_cast<float>(s) / kSegments;
            float cx = std::cos(a), sz = std::sin(a);
            Add(g, {r.radius * cx, r.y, r.radius * sz}, Vector3{r.nr * cx, r.ny, r.nr * sz}.normalized());
        }
    const uint32_t row = kSegments + 1;
    for (uint32_t i = 0; i + 1 < rings.size(); ++i)
        for (uint32_t s = 0; s < kSegments; ++s) {
            uint32_t a = first + i * row + s, b = a + 1, c = a + row, d = c + 1;
            // Rings run from the top down; seen from outside, s grows clockwise.
            Triangle(g, a, b, d);
            Triangle(g, a, d, c);
        }
}

// Half a sphere's rings from its pole (top when up) to its equator, moved up or down by offset.
void Hemisphere(std::vector<Ring>& rings, float radius, float offset, bool up) {
    for (int i = 0; i <= kRings / 2; ++i) {
        float t = static_cast<float>(i) / kRings * Mathf::PI; // 0 at the pole, pi/2 at the equator
        float theta = up ? t : Mathf::PI / 2 + t;
        float ny = std::cos(theta), nr = std::sin(theta);
        rings.push_back({offset + radius * ny, radius * nr, ny, nr});
    }
}

void Disc(Geometry& g, float y, float radius, bool up) {
    Vector3 n{0, up ? 1.0f : -1.0f, 0};
    uint32_t centre = Add(g, {0, y, 0}, n);
    uint32_t first = static_cast<uint32_t>(g.vertices.size());
    for (int s = 0; s <= kSegments; ++s) {
        float a = 2 * Mathf::PI * static_cast<float>(s) / kSegments;
        Add(g, {radius * std::cos(a), y, radius * std::sin(a)}, n);
    }
    for (uint32_t s = 0; s < kSegments; ++s) {
        if (up)
            Triangle(g, centre, first + s + 1, first + s);
        else
            Triangle(g, centre, first + s, first + s + 1);
    }
}
} // namespace

PrimitiveGeometry PrimitiveGeometry::Build(PrimitiveType type) {
    Geometry g;
    const Vector3 x{0.5f, 0, 0}, y{0, 0.5f, 0}, z{0, 0, 0.5f};
    switch (type) {
    case PrimitiveType::Cube:
        Face(g, x, {1, 0, 0}, -z, y);
        Face(g, -x, {-1, 0, 0}, z, y);
        Face(g, y, {0, 1, 0}, x, -z);
        Face(g, -y, {0, -1, 0}, x, z);
        Face(g, z, {0, 0, 1}, x, y);
        Face(g, -z, {0, 0, -1}, -x, y);
        break;
    case PrimitiveType::Sphere: {
        std::vector<Ring> rings;
        Hemisphere(rings, 0.5f, 0, true);
        rings.pop_back();
        Hemisphere(rings, 0.5f, 0, false);
        Revolve(g, rings);
        break;
    }
    case PrimitiveType::Capsule: {
        std::vector<Ring> rings;
        Hemisphere(rings, 0.5f, 0.5f, true);
        Hemisphere(rings, 0.5f, -0.5f, false);
        Revolve(g, rings);
        break;
    }
    case PrimitiveType::Cylinder:
        Revolve(g, {{1, 0.5f, 0, 1}, {-1, 0.5f, 0, 1}});
        Disc(g, 1, 0.5f, true);
        Disc(g, -1, 0.5f, false);
        break;
    case PrimitiveType::Plane:
        Face(g, {}, {0, 1, 0}, {5, 0, 0}, {0, 0, -5});
        break;
    case PrimitiveType::Quad:
        Face(g, {}, {0, 0, -1}, {-0.5f, 0, 0}, {0, 0.5f, 0});
        break;
    case PrimitiveType::None:
        break;
    }
    for (const Vertex& v : g.vertices) g.boundingRadius = std::max(g.boundingRadius, v.position.magnitude());
    return g;
}

} // namespace engine
