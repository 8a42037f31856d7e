/*
 * Plays the character's voice lines through one audio source made in Awake. Speech gives way to a
 * line already playing and to death, while Cry stops the current line first; both end in Say,
 * which picks the entry and sets up the source.
 */
#include "game/player/PlayerVoice.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/World.h"
#include "game/audio/AudioTag.h"
#include "game/data/ZunoPrefab.h"
#include "game/player/ZunoPlayerController.h"

namespace game {

using namespace engine;

void PlayerVoice::Reflect(TypeBuilder<PlayerVoice>& t) {
    // Speech is overloaded, so the cast is needed to pick the int form.
    t.Field("AudioList", &PlayerVoice::AudioList)
        .Field("_player", &PlayerVoice::_player)
        .Field("_source", &PlayerVoice::_source)
        .Field("sfxVolume", &PlayerVoice::sfxVolume)
        .Method("Speech", static_cast<void (PlayerVoice::*)(int)>(&PlayerVoice::Speech))
        .Method("StopTalking", &PlayerVoice::StopTalking);
}

void PlayerVoice::Awake() {
    _zunoPrefab = FindObjectOfType<ZunoPrefab>();
    _source = AudioTag::CreateSource(transform(), "Voice");
}

void PlayerVoice::Update() {
    AudioSource* source = _source.get();
    if (!source || !source->isPlaying()) return;
    // Read every frame, so switching sound off cuts a line already playing. Missing data leaves it
    // playing, though Say refuses to start one without data.
    const GameDatas* data = ZunoPrefab::FindData(_zunoPrefab);
    if (data && !data->soundOn) source->Stop();
}

void PlayerVoice::Speech(int id) {
    AudioSource* source = _source.get();
    if (!source || source->isPlaying()) return;
    if (const ZunoPlayerController* player = _player.get(); player && player->_death) return;
    Say(id);
}

void PlayerVoice::Cry(int id) {
    StopTalking();
    Say(id);
}

void PlayerVoice::Say(int id) {
    const GameDatas* data = ZunoPrefab::FindData(_zunoPrefab);
    AudioSource* source = _source.get();
    if (!data || !data->soundOn || !source) return;

    AudioClipsZuno* line = nullptr;
    // The first entry with the id wins; a later duplicate is not reached.
    for (AudioClipsZuno& entry : AudioList)
        if (entry.id == id) {
            line = &entry;
            break;
        }
    if (!line || line->clip.empty()) return;

    // The three volumes multiply: 0.8 for the line, 0.5 for sfxVolume and 0.5 for the setting give
    // 0.2.
    source->SetVolume(line->volume * sfxVolume * data->soundFXVolume);
    source->SetLoop(line->loop);
    source->PlayOneShot(line->PickClip());
}

void PlayerVoice::StopTalking() {
    if (AudioSource* source = _source.get()) source->Stop();
}

} // namespace game
