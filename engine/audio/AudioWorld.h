#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioPlay.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;

// The sound of one world: the listener's output volume and pause, the clock sources play by,
// a record of every sound started, and the mixer that makes them heard through its sinks (a WAV
// file, the speakers). Without a sink nothing is mixed; the record is what tests read.
class AudioWorld : public WorldSystem {
public:
    explicit AudioWorld(World& world) : world_(world) {}

    static AudioWorld& For(World& world);
    static AudioWorld* Find(const World& world) { return world.GetSystem<AudioWorld>(); }

    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool paused() const { return paused_; }
    void SetPaused(bool paused);

    // Real seconds of playback since start-up: it stands still while the listener is paused.
    double clock() const;

    const std::vector<AudioPlay>& plays() const { return plays_; }
    int CountPlays(std::string_view clip) const;
    void ClearPlays() { plays_.clear(); }
    void Record(AudioPlay play);

    // A source on an object of its own that goes away once it falls silent.
    void AddTemporary(AudioSource& source);
    // A source that started playing; the mixer hears it until it falls silent.
    void Track(AudioSource& source);
    // Sound goes to the sink from the next frame on.
    void AddSink(std::shared_ptr<AudioSink> sink) { mixer_.AddSink(std::move(sink)); }
    const AudioMixer& mixer() const { return mixer_; }

    // True the first time only, so a repeated mistake is reported once.
    // Warnings of sounds that cannot play, once a run each; the game's sound tables use it too.
    WarnOnce& warnings() { return warnings_; }

    static constexpr SystemId kId = SystemId::Audio;
    static constexpr PhaseSet kPhases = PhaseBit(FramePhase::EndOfFrame) | PhaseBit(FramePhase::Present);
    void Run(FramePhase phase, World& world) override;

    // The record keeps the latest plays of a long run.
    static constexpr size_t kMaxRecorded = 20000;

private:
    void Mix();

    World& world_;
    float volume_ = 1;
    bool paused_ = false;
    double pausedTotal_ = 0;
    double pauseStart_ = 0;
    std::vector<AudioPlay> plays_;
    std::vector<Ref<AudioSource>> temporaries_;
    std::vector<Ref<AudioSource>> playing_;
    std::vector<MixVoice> voices_;
    AudioMixer mixer_;
    WarnOnce warnings_;
};

} // namespace engine
