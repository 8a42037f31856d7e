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

    // The clip to play next: with two or more, a random one other than the last played (which it
    // remembers); with one, that one. Null when the entry has none.
    std::shared_ptr<engine::AudioClip> PickClip();

    static void Reflect(engine::TypeBuilder<AudioClipsZuno>& t);
};

} // namespace game
