#pragma once

#include <string>

#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

// The checks and scaling rules the collider shapes share.
class ShapeRules {
public:
    // Scaled sizes stay above this, so that a collider shrunk to nothing by a tween stays a shape.
    static constexpr float kMinimumExtent = 1e-4f;

    static bool Positive(float value, const char* field, std::string& problem);
    static bool PositiveVector(Vector3 value, const char* field, std::string& problem);
    static bool FiniteCenter(Vector3 center, std::string& problem);
    static bool FiniteScale(Vector3 scale, std::string& problem);
    static Vector3 Abs(Vector3 v);
    static float AtLeastMinimum(float v);
    static Vector3 AtLeastMinimum(Vector3 v);
    // A capsule of total height along an axis: the radius takes the larger of the other two scales.
    static bool Capsule(Vector3 center, float radius, float height, int axis, Vector3 lossyScale,
                        ColliderShape& out, std::string& problem);
    static std::string Format(float v);
    static std::string Format(Vector3 v);
};

} // namespace engine
