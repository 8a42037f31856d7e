#pragma once

#include <string>
#include <string_view>

namespace engine {

// Where a layer of an animator is: its state, the normalised time (1 per pass of the clip; above 1
// once a one-shot clip has ended or a looping one went round), the clip's length and speed.
struct AnimatorStateInfo {
    std::string name;
    int layer = 0;
    float normalizedTime = 0;
    float length = 0; // seconds of the state's clip, 0 without a clip
    float speed = 1;
    bool loop = false;

    bool IsName(std::string_view n) const { return name == n; }
};

} // namespace engine
