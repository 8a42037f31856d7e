#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// One entry of a sound table: an id and the clips it may play.
struct AudioClipsZuno {
    std::string name; // for the author only
    int id = 0;
    float volume = 0;
    float pitch = 0; // below 0.1 plays at 1
    bool loop = false;
    int lastPlayed = 0; // written while playing
    std::vector<std::shared_ptr<engine::AudioClip>> clip;

    static void Reflect(engine::TypeBuilder<AudioClipsZuno>& t);
};

} // namespace game
