/*
 * Plays sound effects on a fixed pool of sources. PlaySFX finds the entries with the wanted id,
 * has each pick a clip and asks ChooseSource for a source to play it on. A tag beside each source
 * remembers the id it was started for, which lets a repeated effect restart in place. Update
 * clears the tags of sources that have fallen silent and enforces the sound switch. Awake must
 * build the pool first.
 */
#include "game/audio/MakeNoiseZuno.h"

#include "engine/reflect/TypeBuilder.h"

#include <algorithm>

#include "engine/audio/AudioWorld.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/audio/AudioTag.h"
#include "game/data/ZunoPrefab.h"

namespace game {

using namespace engine;

void MakeNoiseZuno::Reflect(TypeBuilder<MakeNoiseZuno>& t) {
    t.Field("_sourceCount", &MakeNoiseZuno::_sourceCount)
        .Field("AudioList", &MakeNoiseZuno::AudioList)
        .Field("sfxVolume", &MakeNoiseZuno::sfxVolume)
        .Method("PlaySFX", static_cast<void (MakeNoiseZuno::*)(int)>(&MakeNoiseZuno::PlaySFX))
        .Method("StopAllSounds", &MakeNoiseZuno::StopAllSounds);
}

void MakeNoiseZuno::Awake() {
    _zunoPrefab = FindObjectOfType<ZunoPrefab>();
    // At least one source, even if the count is set to zero or less.
    const int count = std::max(_sourceCount, 1);
    _sources.clear();
    _audiotagss.clear();
    for (int i = 0; i < count; ++i) {
        AudioSource* source = AudioTag::CreateSource(transform(), "SFX " + std::to_string(i + 1));
        // Both lists are filled together: index i in one belongs to index i in the other, and
        // takenThisCall_ follows the same order.
        _sources.emplace_back(source);
        _audiotagss.emplace_back(source->GetComponent<AudioTag>());
    }
}

void MakeNoiseZuno::Update() {
    const GameDatas* data = ZunoPrefab::FindData(_zunoPrefab);
    const bool off = data && !data->soundOn;
    for (size_t i = 0; i < _sources.size(); ++i) {
        AudioSource* source = _sources[i].get();
        AudioTag* tag = _audiotagss[i].get();
        if (!source || !tag) continue;
        // Repeated every frame while sound is off, so looping effects are silenced too. The tags
        // are left alone until sound is on again.
        if (off)
            source->Stop();
        else if (tag->_id != -1 && !source->isPlaying())
            tag->_id = -1;
    }
}

AudioSource* MakeNoiseZuno::ChooseSource(int id) {
    // The entries of one call never cut each other off: a source started by this call is passed over.
    auto free = [&](size_t i) { return !takenThisCall_[i] && _sources[i] && _audiotagss[i]; };
    // The first source that is either silent or playing this id wins, in pool order. If source 0
    // plays id 7 and source 1 is silent, a new 7 restarts source 0; the other way round it starts
    // on source 0 and the two overlap.
    for (size_t i = 0; i < _sources.size(); ++i) {
        if (!free(i)) continue;
        AudioSource* source = _sources[i].get();
        AudioTag* tag = _audiotagss[i].get();
        if (!source->isPlaying()) {
            tag->_id = id;
            takenThisCall_[i] = true;
            return source;
        }
        if (tag->_id == id) {
            source->Stop();
            takenThisCall_[i] = true;
            return source;
        }
    }
    // A busy pool does not grow: its first source this call has not started is cut off, its tag
    // left as it was.
    for (size_t i = 0; i < _sources.size(); ++i)
        if (free(i)) {
            takenThisCall_[i] = true;
            return _sources[i].get();
        }
    // Reached when no source is free, as when more entries share an id than the pool has sources;
    // the first source is then used again.
    return _sources.empty() ? nullptr : _sources[0].get();
}

void MakeNoiseZuno::PlaySFX(int id) {
    // Id 0 stands for no sound.
    if (id == 0) return;
    const GameDatas* data = ZunoPrefab::FindData(_zunoPrefab);
    if (!data || !data->soundOn) return;
    const ZunoPrefab* root = _zunoPrefab.get();
    // Sized to the pool and cleared for each call, as ChooseSource reads and marks it by index.
    takenThisCall_.assign(_sources.size(), false);
    // There is no stop at the first match: entries sharing an id are layered, each on a source of
    // its own while the pool lasts.
    for (AudioClipsZuno& entry : AudioList) {
        if (entry.id != id) continue;
        std::shared_ptr<AudioClip> clip = entry.PickClip();
        if (!clip) {
            AudioWorld::For(gameObject().world())
                .warnings()
                .Warn("MakeNoiseZuno " + std::to_string(id), "The sound table's entry '" + entry.name +
                                                                 "' (id " + std::to_string(id) +
                                                                 ") has no clip to play");
            continue;
        }
        AudioSource* source = ChooseSource(id);
        if (!source) return;
        source->SetVolume(entry.volume * sfxVolume * data->soundFXVolume);
        source->SetLoop(entry.loop);
        // A pitch of 0, the default, would otherwise be used as it stands; below 0.1 it becomes 1.
        // Slow motion halves the result, so 1 plays at 0.5. It is set once at the start, unlike
        // the music's pitch, which Update keeps adjusting.
        float pitch = entry.pitch >= 0.1f ? entry.pitch : 1;
        if (root->slowMotionEffect) pitch /= 2;
        source->SetPitch(pitch);
        source->SetClip(std::move(clip));
        source->Play();
    }
}

// The tags keep their ids here; with sound on, the next Update sees the silent sources and resets
// them to -1.
void MakeNoiseZuno::StopAllSounds() {
    for (const Ref<AudioSource>& source : _sources)
        if (AudioSource* s = source.get()) s->Stop();
}

} // namespace game
