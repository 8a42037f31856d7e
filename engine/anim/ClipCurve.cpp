/*
 * Maps the property names a clip curve may use to ClipProperty numbers and describes the curve's
 * authored fields.
 */
#include "engine/anim/ClipCurve.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

std::span<const EnumName> NamesOf(ClipProperty) {
    // The numbers must follow the order of ClipProperty. Both rotation spellings share 3 to 5, so
    // either one drives the same Euler angle.
    static constexpr EnumName names[] = {
        {"localPosition.x", 0},
        {"localPosition.y", 1},
        {"localPosition.z", 2},
        {"localRotation.x", 3},
        {"localRotation.y", 4},
        {"localRotation.z", 5},
        {"localEulerAngles.x", 3},
        {"localEulerAngles.y", 4},
        {"localEulerAngles.z", 5},
        {"localScale.x", 6},
        {"localScale.y", 7},
        {"localScale.z", 8},
        {"active", 9},
        {"alpha", 10},
    };
    return names;
}

void ClipCurve::Reflect(TypeBuilder<ClipCurve>& t) {
    t.Field("path", &ClipCurve::path)
        .Field("property", &ClipCurve::property)
        .Field("curve", &ClipCurve::curve);
}

} // namespace engine
