#pragma once

#include <string>

#include "engine/core/TypeIdentity.h"

namespace engine {

// A named moment of a timeline: {"time": 2.5, "name": "Explode"}.
struct TimelineSignal {
    float time = 0;
    std::string name;

    static void Reflect(TypeBuilder<TimelineSignal>& t);
};

} // namespace engine
