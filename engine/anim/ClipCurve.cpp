#include "engine/anim/ClipCurve.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

namespace {
struct Named {
    const char* name;
    ClipProperty property;
};
const Named kProperties[] = {
    {"localPosition.x", ClipProperty::PositionX},
    {"localPosition.y", ClipProperty::PositionY},
    {"localPosition.z", ClipProperty::PositionZ},
    {"localRotation.x", ClipProperty::RotationX},
    {"localRotation.y", ClipProperty::RotationY},
    {"localRotation.z", ClipProperty::RotationZ},
    {"localEulerAngles.x", ClipProperty::RotationX},
    {"localEulerAngles.y", ClipProperty::RotationY},
    {"localEulerAngles.z", ClipProperty::RotationZ},
    {"localScale.x", ClipProperty::ScaleX},
    {"localScale.y", ClipProperty::ScaleY},
    {"localScale.z", ClipProperty::ScaleZ},
    {"active", ClipProperty::Active},
};
} // namespace

bool ParseClipProperty(std::string_view text, ClipProperty& out) {
    for (const Named& n : kProperties)
        if (text == n.name) {
            out = n.property;
            return true;
        }
    return false;
}

const char* ToString(ClipProperty p) {
    for (const Named& n : kProperties)
        if (n.property == p) return n.name;
    return "?";
}

void ClipCurve::Reflect(TypeBuilder<ClipCurve>& t) {
    t.Field("path", &ClipCurve::path)
        .Field("property", &ClipCurve::property)
        .Field("curve", &ClipCurve::curve);
}

} // namespace engine
