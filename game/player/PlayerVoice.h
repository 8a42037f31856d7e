#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "game/audio/AudioClipsZuno.h"
#include "game/audio/SoundId.h"

namespace game {

class ZunoPlayerController;
class ZunoPrefab;

// The player character's voice lines, on an audio source of their own. A line never cuts into
// another one; switching sound off or StopTalking ends it at once.
class PlayerVoice : public engine::Component {
public:
    std::vector<AudioClipsZuno> AudioList;
    engine::Ref<ZunoPlayerController> _player;
    engine::Ref<engine::AudioSource> _source;
    float sfxVolume = 0.5f;
    engine::Ref<ZunoPrefab> _zunoPrefab;

    void Awake() override;
    void Update() override;

    void Speech(int id);
    void Speech(VoiceId id) { Speech(static_cast<int>(id)); }
    // The line at once, cutting whatever is said, dead or not: the cry of a defeat.
    void Cry(int id);
    void Cry(VoiceId id) { Cry(static_cast<int>(id)); }
    void StopTalking();

    static void Reflect(engine::TypeBuilder<PlayerVoice>& t);

private:
    void Say(int id);
};

} // namespace game
