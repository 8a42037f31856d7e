#pragma once

#include <cstdint>
#include <string>

#include "engine/core/EnumName.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/AnimationCurve.h"

namespace engine {

// What a clip curve drives on its object.
enum class ClipProperty : uint8_t {
    PositionX,
    PositionY,
    PositionZ,
    RotationX, // Euler degrees
    RotationY,
    RotationZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    Active,
    Alpha, // of the object's CanvasGroup
};

// "localPosition.x", "localRotation.y" (also "localEulerAngles.y"), "localScale.z", "active" or
// "alpha" (the object's CanvasGroup: a fade).
std::span<const EnumName> NamesOf(ClipProperty);

// One animated value: a property of the animated object ("path" empty) or of a child by path.
//   {"path": "Rig/Hand", "property": "localPosition.y", "curve": {"keys": [[0, 0], [1, 2]]}}
struct ClipCurve {
    std::string path;
    std::string property;
    AnimationCurve curve;
    ClipProperty parsed = ClipProperty::PositionX; // set when the clip is checked

    static void Reflect(TypeBuilder<ClipCurve>& t);
};

} // namespace engine
