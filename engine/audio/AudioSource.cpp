/*
 * Tracks playback as positions taken at a shared anchor on the audio clock, not by counting
 * frames. Queries work out where a voice is now from the time since the anchor; calls that change
 * the state, pitch or loop first use Rebase to fold that time into the positions. One-shots share
 * the main voice's state, pitch and anchor. A source that starts is tracked by its AudioWorld,
 * which collects its voices for the mixer.
 */
#include "engine/audio/AudioSource.h"

#include "engine/reflect/TypeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {
// Below this, a clip counts as played to its end: sums of frame times are not exact.
constexpr double kEndSlack = 1e-6;

float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
} // namespace

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    if (state_ != State::Stopped) {
        Rebase();
        state_ = State::Stopped;
        main_ = {};
    }
    clip_ = std::move(clip);
}

// Clamped on reading as well as in the setter, because Reflect binds the field directly and a
// loaded value does not pass through SetVolume.
float AudioSource::volume() const {
    return Mathf::Clamp01(Finite(volume_, 1));
}

void AudioSource::SetVolume(float volume) {
    volume_ = Mathf::Clamp01(Finite(volume, volume_));
}

float AudioSource::pitch() const {
    return Mathf::Clamp(Finite(pitch_, 1), -3.0f, 3.0f);
}

void AudioSource::SetPitch(float pitch) {
    // The time so far ran at the old pitch, so it is folded in first. After 2 s at pitch 1 and 1 s
    // at pitch 2 the position is 4; without the Rebase it would be 3 * 2 = 6.
    Rebase();
    pitch_ = Mathf::Clamp(Finite(pitch, pitch_), -3.0f, 3.0f);
}

void AudioSource::SetLoop(bool loop) {
    // Brought up to date (and wrapped) first, so a loop switched off lets the current pass finish.
    Rebase();
    loop_ = loop;
}

float AudioSource::spatialBlend() const {
    return Mathf::Clamp01(Finite(spatialBlend_, 0));
}

void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = Mathf::Clamp01(Finite(blend, spatialBlend_));
}

int AudioSource::priority() const {
    return std::clamp(priority_, 0, 256);
}

void AudioSource::SetPriority(int priority) {
    priority_ = std::clamp(priority, 0, 256);
}

void AudioSource::SetPanStereo(float pan) {
    panStereo_ = Mathf::Clamp(Finite(pan, panStereo_), -1.0f, 1.0f);
}

// The audio clock stands still while the listener is paused. A new AudioWorld has no paused time
// yet, so its clock equals the realtime used before it existed and older anchors stay valid.
double AudioSource::Now() const {
    if (auto* audio = AudioWorld::Find(gameObject().world())) return audio->clock();
    return gameObject().world().time().realtime;
}

// Positions count upwards even at a negative pitch; the direction reaches the mixer as a separate
// flag. From position 1, 2 s after the anchor at pitch -1.5, the result is 1 + 3 = 4.
double AudioSource::Advance(double position) const {
    if (state_ != State::Playing) return position;
    return position + (Now() - anchor_) * std::fabs(static_cast<double>(pitch()));
}

bool AudioSource::Sounding(const Voice& v, bool looping) const {
    if (!v.clip) return false;
    return looping || Advance(v.position) < static_cast<double>(v.clip->length) - kEndSlack;
}

// The step is added only while playing, but the anchor moves in every state, so time spent paused
// or stopped never enters the positions.
void AudioSource::Rebase() {
    double now = Now();
    if (state_ == State::Playing) {
        double step = (now - anchor_) * std::fabs(static_cast<double>(pitch()));
        main_.position += step;
        for (Voice& v : oneShots_) v.position += step;
    }
    // Only the main voice loops: at length 2, position 5 becomes 1. The length test keeps fmod
    // from dividing by 0 and giving NaN.
    if (loop_ && main_.clip && main_.clip->length > 0)
        main_.position = std::fmod(main_.position, static_cast<double>(main_.clip->length));
    anchor_ = now;
}

void AudioSource::Prune() {
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [&](const Voice& v) { return !Sounding(v, false); }),
                    oneShots_.end());
    // The source stops by itself only when the main clip and all one-shots have ended; a finished
    // main clip stays in place while a one-shot still sounds.
    if (state_ == State::Playing && !Sounding(main_, loop_) && oneShots_.empty()) {
        state_ = State::Stopped;
        main_ = {};
    }
}

// Each of the two warnings is given once per source, since the flags are not reset.
bool AudioSource::CanPlay(const std::shared_ptr<AudioClip>& clip, const char* what) {
    if (!clip) {
        if (!warnedNoClip_)
            Log::Warning(std::string("AudioSource on '") + name() + "': " + what +
                         " without a clip plays nothing");
        warnedNoClip_ = true;
        return false;
    }
    if (!isActiveAndEnabled()) {
        if (!warnedDisabled_)
            Log::Warning(std::string("AudioSource on '") + name() + "': cannot " + what +
                         " while the source is disabled or its object inactive");
        warnedDisabled_ = true;
        return false;
    }
    return true;
}

void AudioSource::RecordPlay(const AudioClip& clip, float volume, bool oneShot) {
    const TimeState& t = gameObject().world().time();
    AudioWorld::For(gameObject().world())
        .Record(
            {clip.name, name(), volume, pitch(), oneShot, loop_ && !oneShot, mute, t.realtime, t.frameCount});
}

// Track comes before Rebase because it may create the AudioWorld whose clock Rebase reads. Rebase
// then sets the anchor to now, so the main voice can start at 0 while one-shots keep their places.
// Playing again restarts the clip.
void AudioSource::Play() {
    if (!CanPlay(clip_, "Play")) return;
    AudioWorld::For(gameObject().world()).Track(*this);
    Rebase();
    Prune();
    main_ = {clip_, 0, 1};
    state_ = State::Playing;
    RecordPlay(*clip_, volume(), false);
}

void AudioSource::Stop() {
    Rebase();
    state_ = State::Stopped;
    main_ = {};
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (state_ != State::Playing) return;
    // Must run while the state is still Playing, or the time since the anchor would be lost.
    Rebase();
    state_ = State::Paused;
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) return;
    // Run while still Paused, this moves only the anchor: a clip paused at 3 s for 10 s goes on
    // from 3, not 13.
    Rebase();
    state_ = State::Playing;
    // Tracked again because the mixer drops a paused source from its list.
    AudioWorld::For(gameObject().world()).Track(*this);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!CanPlay(clip, "PlayOneShot")) return;
    AudioWorld::For(gameObject().world()).Track(*this);
    Rebase();
    Prune();
    // A negative scale becomes 0 and a non-finite one 1; scales above 1 are kept.
    float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f;
    oneShots_.push_back({clip, 0, scale});
    // One-shots sound only while the source runs; a stopped source starts running without a main clip.
    if (state_ == State::Stopped) state_ = State::Playing;
    RecordPlay(*clip, volume() * scale, true);
}

// Computed from the clock, since state_ can still say Playing after the last voice has ended;
// Prune corrects it at the next play.
bool AudioSource::isPlaying() const {
    if (state_ != State::Playing) return false;
    if (Sounding(main_, loop_)) return true;
    for (const Voice& v : oneShots_)
        if (Sounding(v, false)) return true;
    return false;
}

float AudioSource::time() const {
    if (state_ == State::Stopped || !main_.clip || !Sounding(main_, loop_)) return 0;
    double p = Advance(main_.position);
    double length = main_.clip->length;
    // The position may have run past the end since the last Rebase: 4.5 in a clip of length 2
    // reads 0.5.
    if (loop_ && length > 0) p = std::fmod(p, length);
    return static_cast<float>(p);
}

// Rebase first, so that the new position counts from now. One-shots keep their places, and without
// a main voice, as before the first Play, the call has no effect.
void AudioSource::SetTime(float seconds) {
    Rebase();
    if (!main_.clip) return;
    double length = main_.clip->length;
    main_.position = std::clamp(static_cast<double>(Finite(seconds, 0)), 0.0, length);
}

void AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume) {
    World* world = World::CurrentOrNull();
    if (!world) return;
    AudioWorld& audio = AudioWorld::For(*world);
    if (!clip) {
        audio.warnings().Warn("AudioSource.PlayClipAtPoint without a clip plays nothing");
        return;
    }
    GameObject* go = world->CreateGameObject("One shot audio");
    go->transform().SetPosition(position);
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(std::move(clip));
    source->SetVolume(volume);
    source->SetSpatialBlend(1);
    // Played after the settings are in, because the play record takes the volume at this moment.
    source->Play();
    audio.AddTemporary(*source);
}

void AudioSource::CollectVoices(std::vector<MixVoice>& out, float gain) const {
    if (state_ != State::Playing || mute) return;
    const float p = pitch();
    gain *= volume();
    // A mono clip is panned by balance: the far side fades, the near side stays whole.
    const float left = gain * std::min(1.0f, 1.0f - panStereo_);
    // At pan 0.5 the left gain is halved and the right stays at 1 times the gain; at -1 the right
    // side is silent.
    const float right = gain * std::min(1.0f, 1.0f + panStereo_);
    auto add = [&](const Voice& v, bool looping) {
        if (!Sounding(v, looping) || !v.clip->pcm) return;
        // The mixer gets a bare pointer, so the entry is good only as long as the clip keeps its
        // samples.
        out.push_back({v.clip->pcm.get(), Advance(v.position), std::fabs(static_cast<double>(p)), p < 0,
                       looping, left * v.volumeScale, right * v.volumeScale});
    };
    add(main_, loop_);
    for (const Voice& v : oneShots_) add(v, false);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip_)
        .Field("volume", &AudioSource::volume_)
        .Field("pitch", &AudioSource::pitch_)
        .Field("loop", &AudioSource::loop_)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("spatialBlend", &AudioSource::spatialBlend_)
        .Field("priority", &AudioSource::priority_)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
}

} // namespace engine
