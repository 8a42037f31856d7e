#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Vector3.h"

namespace engine {

struct MixVoice;

// Plays clips in real time at its pitch, so a clip of length L at pitch p plays for L / |p| real
// seconds whatever the time scale; a looping clip plays until stopped. One-shots layer on top of
// the main clip and leave it alone. Disabling the source stops it; enabling it plays the clip
// again when playOnAwake is set.
class AudioSource : public Component {
public:
    bool playOnAwake = true;
    bool mute = false;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip stops what plays.
    void SetClip(std::shared_ptr<AudioClip> clip);
    // 0 to 1; values outside are clamped.
    float volume() const;
    void SetVolume(float volume);
    // -3 to 3; the clip runs at |pitch| times its speed.
    float pitch() const;
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    // 0 is flat, 1 is fully placed in the world; kept for a player that makes sound.
    float spatialBlend() const;
    void SetSpatialBlend(float blend);
    int priority() const;
    void SetPriority(int priority);
    // -1 (left) to 1 (right); 0 plays a mono clip on both sides alike.
    float panStereo() const { return panStereo_; }
    void SetPanStereo(float pan);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays the clip once over whatever plays, at volume × volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);

    bool isPlaying() const;
    // Seconds into the main clip; 0 when stopped.
    float time() const;
    void SetTime(float seconds);

    // A source on a new object at the position, which removes itself once the clip ends.
    static void PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume = 1);

    // What sounds now, for the mixer: each clip with samples, at its position on the audio clock's
    // now, its gains times `gain` (the listener's volume). A muted source keeps time, unheard.
    void CollectVoices(std::vector<MixVoice>& out, float gain) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<AudioSource>& t);

private:
    enum class State : uint8_t { Stopped, Playing, Paused };
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double position = 0; // clip seconds at the anchor
        float volumeScale = 1;
    };

    double Now() const;
    double Advance(double position) const;
    bool Sounding(const Voice& v, bool looping) const;
    void Rebase();
    void Prune();
    bool CanPlay(const std::shared_ptr<AudioClip>& clip, const char* what);
    void RecordPlay(const AudioClip& clip, float volume, bool oneShot);

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    float spatialBlend_ = 0;
    int priority_ = 128;
    float panStereo_ = 0;

    State state_ = State::Stopped;
    Voice main_;
    std::vector<Voice> oneShots_;
    double anchor_ = 0; // audio clock when the voices' positions were last brought up to date
    bool warnedNoClip_ = false;
    bool warnedDisabled_ = false;
};

} // namespace engine
