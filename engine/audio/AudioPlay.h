#pragma once

#include <cstdint>
#include <string>

namespace engine {

// One sound that started, as the audio world records it for tests and transcripts.
struct AudioPlay {
    std::string clip;   // the clip's name
    std::string source; // the name of the object that played it
    float volume = 1;   // the source's volume, times the scale of a one-shot
    float pitch = 1;
    bool oneShot = false;
    bool loop = false;
    bool mute = false;
    double time = 0; // real seconds since start-up
    int64_t frame = 0;
};

} // namespace engine
