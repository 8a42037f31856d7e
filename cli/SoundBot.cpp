/*
 * Each frame it logs the plays added to the audio record since the frame before, with soundsHeard_
 * marking the place reached, and then the start of a music fade.
 */
#include "cli/SoundBot.h"

#include <algorithm>

#include "engine/audio/AudioWorld.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/audio/GiveMeTheMusic.h"

namespace zuno {

using namespace engine;

void SoundBot::AfterFrame() {
    World& world = World::Current();
    if (const AudioWorld* audio = AudioWorld::Find(world)) {
        const auto& plays = audio->plays();
        // A long run's record drops its older half when full.
        if (plays.size() < soundsHeard_) soundsHeard_ -= std::min(soundsHeard_, AudioWorld::kMaxRecorded / 2);
        for (; soundsHeard_ < plays.size(); ++soundsHeard_)
            Log::Info("autoplay: " + plays[soundsHeard_].source + " plays " + plays[soundsHeard_].clip);
    }
    auto* music = FindOnce(music_);
    const AudioSource* source = music ? music->audioSource.get() : nullptr;
    const bool ending = music && music->musicEnd && source && source->isPlaying();
    // Comparing with the last frame's state gives one line per fade instead of one per frame.
    if (ending && !musicEnding_) Log::Info("autoplay: the music fades out");
    musicEnding_ = ending;
}

} // namespace zuno
