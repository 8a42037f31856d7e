#pragma once

#include "engine/core/EnumName.h"

namespace engine {

// How a tween's progress maps to its value between start (0) and end (1).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Count
};

// What a looping tween does at the end of each loop: start over, play backwards, or carry on
// from where it ended (adding the change again).
enum class LoopType { Restart, Yoyo, Incremental };

// Exactly 0 at t <= 0 and exactly 1 at t >= 1 for every ease; back and elastic eases overshoot
// in between. Not-a-number reads as 0.
float EvaluateEase(Ease ease, float t);
// Content writes eases by name.
std::span<const EnumName> NamesOf(Ease);
const char* EaseName(Ease ease);

} // namespace engine
