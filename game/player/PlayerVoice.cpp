#include "game/player/PlayerVoice.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/data/ZunoPrefab.h"
#include "game/player/ZunoPlayerController.h"

namespace game {

using namespace engine;

void PlayerVoice::Reflect(TypeBuilder<PlayerVoice>& t) {
    t.Field("AudioList", &PlayerVoice::AudioList)
        .Field("_player", &PlayerVoice::_player)
        .Field("_source", &PlayerVoice::_source)
        .Field("sfxVolume", &PlayerVoice::sfxVolume)
        .Method("Speech", &PlayerVoice::Speech)
        .Method("StopTalking", &PlayerVoice::StopTalking);
}

namespace {

// The player data, through the root object; the root may come later than the voice (the level
// start creates it when the splash did not), so it is looked up again until it is there.
const GameDatas* Data(Ref<ZunoPrefab>& root) {
    engine::FindOnce(root);
    ZunoPrefab* r = root.get();
    return r ? r->gameData.get() : nullptr;
}

} // namespace

void PlayerVoice::Awake() {
    _zunoPrefab = FindObjectOfType<ZunoPrefab>();
    if (auto t = Resources::Load("AudioSource")) {
        if (GameObject* holder = Instantiate(t, &transform())) {
            holder->transform().SetLocalPosition(Vector3::zero());
            _source = holder->GetComponent<AudioSource>();
        }
    }
}

void PlayerVoice::Update() {
    AudioSource* source = _source.get();
    if (!source || !source->isPlaying()) return;
    const GameDatas* data = Data(_zunoPrefab);
    if (data && !data->soundOn) source->Stop();
}

void PlayerVoice::Speech(int id) {
    const GameDatas* data = Data(_zunoPrefab);
    AudioSource* source = _source.get();
    if (!data || !data->soundOn || !source || source->isPlaying()) return;
    if (const ZunoPlayerController* player = _player.get(); player && player->_death) return;

    AudioClipsZuno* line = nullptr;
    for (AudioClipsZuno& entry : AudioList)
        if (entry.id == id) {
            line = &entry;
            break;
        }
    if (!line || line->clip.empty()) return;

    source->SetVolume(line->volume * sfxVolume * data->soundFXVolume);
    source->SetLoop(line->loop);
    const int count = static_cast<int>(line->clip.size());
    int pick = 0;
    if (count > 1) {
        do pick = Random::Range(0, count);
        while (pick == line->lastPlayed);
        line->lastPlayed = pick;
    }
    source->PlayOneShot(line->clip[static_cast<size_t>(pick)]);
}

void PlayerVoice::StopTalking() {
    if (AudioSource* source = _source.get()) source->Stop();
}

} // namespace game
