#pragma once

#include <memory>

#include "engine/anim/AnimationClip.h"

namespace engine {

// A clip a layer is playing and how much it counts.
struct AnimatorClipInfo {
    std::shared_ptr<const AnimationClip> clip;
    float weight = 1;
};

} // namespace engine
