/*
 * Validates authored collider sizes and turns them into scaled shape data. The checks return false
 * and describe the failure in `problem`, which they leave untouched on success, so callers chain
 * them with || and report the first failure. Sizes are scaled by absolute values and then raised
 * to the minimum extent, while centres keep the sign of the scale.
 */
#include "engine/physics/ShapeRules.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace engine {

bool ShapeRules::Positive(float value, const char* field, std::string& problem) {
    // Infinity is greater than 0, so the sign test alone would let it through.
    if (std::isfinite(value) && value > 0) return true;
    problem = std::string(field) + " " + Format(value) + " is not a positive number";
    return false;
}

bool ShapeRules::PositiveVector(Vector3 value, const char* field, std::string& problem) {
    if (value.IsFinite() && value.x > 0 && value.y > 0 && value.z > 0) return true;
    problem = std::string(field) + " " + Format(value) + " must be positive on every axis";
    return false;
}

bool ShapeRules::FiniteCenter(Vector3 center, std::string& problem) {
    if (center.IsFinite()) return true;
    problem = "center " + Format(center) + " is not finite";
    return false;
}

bool ShapeRules::FiniteScale(Vector3 scale, std::string& problem) {
    if (scale.IsFinite()) return true;
    problem = "the object's scale " + Format(scale) + " is not finite";
    return false;
}

Vector3 ShapeRules::Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

float ShapeRules::AtLeastMinimum(float v) {
    // A NaN in `v` would come back as NaN, so inputs are checked before they get here.
    return std::max(v, kMinimumExtent);
}

Vector3 ShapeRules::AtLeastMinimum(Vector3 v) {
    return {AtLeastMinimum(v.x), AtLeastMinimum(v.y), AtLeastMinimum(v.z)};
}

bool ShapeRules::Capsule(Vector3 center, float radius, float height, int axis, Vector3 lossyScale,
                         ColliderShape& out, std::string& problem) {
    if (!Positive(radius, "radius", problem) || !Positive(height, "height", problem) ||
        !FiniteCenter(center, problem) || !FiniteScale(lossyScale, problem))
        return false;
    // This must come before the axis is used to index the scale below.
    if (axis < 0 || axis > 2) {
        problem = "direction " + std::to_string(axis) + " is not 0 (x), 1 (y) or 2 (z)";
        return false;
    }
    Vector3 s = Abs(lossyScale);
    // For axis 1 these are the scales of z and x.
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    out.kind = ColliderShape::Kind::Capsule;
    out.axis = axis;
    out.radius = AtLeastMinimum(radius * across);
    // Height 2 and radius 0.5 at scale 1 leave 0.5; a height below the diameter leaves 0, in
    // effect a sphere.
    out.halfHeight = std::max(height * s[axis] * 0.5f - out.radius, 0.0f);
    out.center = Vector3::Scale(center, lossyScale);
    return true;
}

std::string ShapeRules::Format(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string ShapeRules::Format(Vector3 v) {
    std::ostringstream out;
    out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
    return out.str();
}

} // namespace engine
