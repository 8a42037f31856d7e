#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeIdentity.h"
#include "game/audio/AudioClipsZuno.h"
#include "game/audio/SoundId.h"

namespace game {

class AudioTag;
class ZunoPrefab;

// The sound-effect player: plays effects by id from the scene's table on a pool of sources built
// once, and follows the sound settings every frame.
class MakeNoiseZuno : public engine::Component {
public:
    std::vector<engine::Ref<engine::AudioSource>> _sources;
    std::vector<engine::Ref<AudioTag>> _audiotagss;
    int _sourceCount = 10; // at least 1
    std::vector<AudioClipsZuno> AudioList;
    float sfxVolume = 1;
    engine::Ref<ZunoPrefab> _zunoPrefab;

    void Awake() override;
    void Update() override;

    // Plays every entry of the table with this id; 0 plays nothing.
    void PlaySFX(int id);
    void PlaySFX(SoundId id) { PlaySFX(static_cast<int>(id)); }
    void StopAllSounds();

    static void Reflect(engine::TypeBuilder<MakeNoiseZuno>& t);

private:
    engine::AudioSource* ChooseSource(int id);

    std::vector<bool> takenThisCall_;
};

} // namespace game
