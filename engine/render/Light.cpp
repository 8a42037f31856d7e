#include "engine/render/Light.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void Light::Reflect(TypeBuilder<Light>& t) {
    t.Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows);
}

} // namespace engine
