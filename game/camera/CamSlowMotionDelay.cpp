#include "game/camera/CamSlowMotionDelay.h"

#include <cstdio>

namespace game {

void CamSlowMotionDelay::Record(const char* name, float duration) {
    char text[64];
    std::snprintf(text, sizeof text, "%s(%g)", name, duration);
    calls.emplace_back(text);
}

} // namespace game
