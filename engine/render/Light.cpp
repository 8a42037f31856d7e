/*
 * Registers a light with its world's RenderWorld while it is enabled and lists the fields that
 * reflection handles by name. Disabling does nothing when the world has no RenderWorld.
 */
#include "engine/render/Light.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void Light::OnEnable() {
    RenderWorld::For(gameObject().world()).Add(*this);
}

void Light::OnDisable() {
    if (RenderWorld* r = RenderWorld::Find(gameObject().world())) r->Remove(*this);
}

void Light::Reflect(TypeBuilder<Light>& t) {
    t.Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows);
}

} // namespace engine
