/*
 * Holds one world's playback clock, play record and lists of running sources, and serves them in
 * two frame phases. In Present it forgets sources that no longer play and mixes the rest; in its
 * other phase it destroys the objects of finished temporary sources.
 */
#include "engine/audio/AudioWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"

namespace engine {

AudioWorld& AudioWorld::For(World& world) {
    return world.EnsureSystem<AudioWorld>(world);
}

void AudioWorld::SetVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : volume_;
}

void AudioWorld::SetPaused(bool paused) {
    // A repeated pause must not move pauseStart_, and a repeated resume must not add the same
    // pause twice.
    if (paused == paused_) return;
    double now = world_.time().realtime;
    if (paused)
        pauseStart_ = now;
    else
        pausedTotal_ += now - pauseStart_;
    paused_ = paused;
}

double AudioWorld::clock() const {
    double now = world_.time().realtime;
    // At realtime 10, with 2 s of earlier pauses and a pause running since 7, the clock reads 10 -
    // 2 - 3 = 5.
    return now - pausedTotal_ - (paused_ ? now - pauseStart_ : 0);
}

int AudioWorld::CountPlays(std::string_view clip) const {
    return static_cast<int>(
        std::count_if(plays_.begin(), plays_.end(), [&](const AudioPlay& p) { return p.clip == clip; }));
}

void AudioWorld::Record(AudioPlay play) {
    // Drops the older half at once, so a full record does not shift on every play.
    if (plays_.size() >= kMaxRecorded) plays_.erase(plays_.begin(), plays_.begin() + kMaxRecorded / 2);
    plays_.push_back(std::move(play));
}

void AudioWorld::AddTemporary(AudioSource& source) {
    temporaries_.emplace_back(&source);
}

void AudioWorld::Track(AudioSource& source) {
    Ref<AudioSource> ref(&source);
    // A source listed twice would have its voices mixed twice.
    if (std::find(playing_.begin(), playing_.end(), ref) == playing_.end()) playing_.push_back(ref);
}

void AudioWorld::Mix() {
    voices_.clear();
    const bool heard = mixer_.hasSinks();
    // Selects the sources to drop and, in the same pass, collects the voices of those that stay.
    auto silent = [&](const Ref<AudioSource>& ref) {
        const AudioSource* s = ref.get();
        if (!s || !s->isPlaying()) return true;
        if (heard) s->CollectVoices(voices_, volume_);
        return false;
    };
    // In the order they started playing, so the sum is the same every run.
    playing_.erase(std::remove_if(playing_.begin(), playing_.end(), silent), playing_.end());
    mixer_.MixFrame(world_.time().realtime, voices_, paused_);
}

void AudioWorld::Run(FramePhase phase, World& world) {
    if (phase == FramePhase::Present) return Mix();
    auto silent = [&](const Ref<AudioSource>& ref) {
        AudioSource* s = ref.get();
        if (!s) return true;
        if (s->isPlaying() && s->isActiveAndEnabled()) return false;
        world.Destroy(&s->gameObject());
        return true;
    };
    temporaries_.erase(std::remove_if(temporaries_.begin(), temporaries_.end(), silent), temporaries_.end());
}

} // namespace engine
