/*
 * Plays a stage's music on one looping source. PlayMusic picks the table entry and starts it;
 * Update then applies the music switch, the volume setting and slow motion frame by frame.
 * EndMusic just sets musicEnd, which turns Update from following the volume setting to fading.
 * Awake must run before PlayMusic, as it creates the source.
 */
#include "game/audio/GiveMeTheMusic.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/audio/AudioWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "game/audio/AudioTag.h"
#include "game/data/ZunoPrefab.h"

namespace game {

using namespace engine;

namespace {
// Each frame an ending music moves toward silence by this share per second of game time.
constexpr float kFadePerSecond = 0.35f;
} // namespace

void musicClass::Reflect(TypeBuilder<musicClass>& t) {
    t.Field("clip", &musicClass::clip).Field("volume", &musicClass::volume);
}

void stageMusic::Reflect(TypeBuilder<stageMusic>& t) {
    t.Field("name", &stageMusic::name).Field("music", &stageMusic::music);
}

void GiveMeTheMusic::Reflect(TypeBuilder<GiveMeTheMusic>& t) {
    t.Field("stageMusics", &GiveMeTheMusic::stageMusics)
        .Field("musicEnd", &GiveMeTheMusic::musicEnd)
        .Field("currentVolume", &GiveMeTheMusic::currentVolume)
        .Field("stageMusicIndGlobal", &GiveMeTheMusic::stageMusicIndGlobal)
        .Method("PlayMusic", &GiveMeTheMusic::PlayMusic)
        .Method("EndMusic", &GiveMeTheMusic::EndMusic);
}

void GiveMeTheMusic::Awake() {
    _zunoPrefab = FindObjectOfType<ZunoPrefab>();
    audioSource = AudioTag::CreateSource(transform(), "Music");
    if (AudioSource* source = audioSource.get()) source->SetLoop(true);
}

const musicClass* GiveMeTheMusic::Entry(int index) const {
    if (index < 0 || index >= static_cast<int>(stageMusics.size())) return nullptr;
    return &stageMusics[static_cast<size_t>(index)].music;
}

void GiveMeTheMusic::PlayMusic(int stageMusicInd) {
    // Stored before the checks, so Update takes its volume from the new entry even when the clip
    // is already playing and is not restarted.
    stageMusicIndGlobal = stageMusicInd;
    AudioSource* source = audioSource.get();
    const musicClass* entry = Entry(stageMusicInd);
    if (!entry) {
        AudioWorld::For(gameObject().world())
            .warnings()
            .Warn("The music table has no entry " + std::to_string(stageMusicInd) + " (it has " +
                  std::to_string(stageMusics.size()) + ")");
        return;
    }
    if (!source) return;
    // Clips are compared, not indexes: two entries sharing a clip carry on without a break. A
    // music that is ending is started again.
    if (source->isPlaying() && source->clip() == entry->clip && !musicEnd) return;
    const GameDatas* data = ZunoPrefab::FindData(_zunoPrefab);
    source->SetClip(entry->clip);
    // An entry volume of 0.5 with a setting of 0.8 gives 0.4. Without game data the setting counts
    // as 1.
    currentVolume = entry->volume * (data ? data->musicVolume : 1);
    // With music off it starts silent, not for one frame at full volume.
    source->SetVolume(data && !data->music ? 0 : currentVolume);
    source->Stop();
    musicEnd = false;
    source->Play();
}

void GiveMeTheMusic::Update() {
    AudioSource* source = audioSource.get();
    const GameDatas* data = ZunoPrefab::FindData(_zunoPrefab);
    if (!source || !data) return;
    if (!data->music) {
        // The music is muted, not stopped, so turning it on again lets it carry on from where it
        // has got to.
        source->SetVolume(0);
        return;
    }
    const float pitch = _zunoPrefab->slowMotionEffect ? 0.5f : 1.0f;
    if (source->pitch() != pitch) source->SetPitch(pitch);
    if (!musicEnd) {
        if (const musicClass* entry = Entry(stageMusicIndGlobal)) {
            // Worked out again each frame, so a changed setting is heard at once.
            currentVolume = entry->volume * data->musicVolume;
            source->SetVolume(currentVolume);
        }
    } else {
        // Starts from the present volume, so the fade slows as it goes: a frame of 0.02 s takes
        // off 0.7%, and about 70% is left after one second. The source is not stopped here and
        // goes on playing as it nears silence.
        source->SetVolume(Mathf::Lerp(source->volume(), 0, Time::deltaTime() * kFadePerSecond));
    }
}

} // namespace game
