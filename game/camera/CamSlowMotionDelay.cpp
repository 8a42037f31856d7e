#include "game/camera/CamSlowMotionDelay.h"

#include "engine/reflect/TypeBuilder.h"

#include <cstdio>

namespace game {

void CamSlowMotionDelay::Record(const char* name, float duration) {
    char text[64];
    std::snprintf(text, sizeof text, "%s(%g)", name, duration);
    calls.emplace_back(text);
}

void CamSlowMotionDelay::Reflect(engine::TypeBuilder<CamSlowMotionDelay>& t) {
    t.Method("StartSlowMotionDelay", &CamSlowMotionDelay::StartSlowMotionDelay)
        .Method("SlowMotionEffect", &CamSlowMotionDelay::SlowMotionEffect)
        .Method("EndMotionEffect", &CamSlowMotionDelay::EndMotionEffect);
}

} // namespace game
