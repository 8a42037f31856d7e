#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeIdentity.h"

namespace game {

class ZunoPrefab;

// One stage music: its clip and a volume factor.
struct musicClass {
    std::shared_ptr<engine::AudioClip> clip;
    float volume = 0;

    static void Reflect(engine::TypeBuilder<musicClass>& t);
};

// An entry of the music table, picked by a stage's musicType.
struct stageMusic {
    std::string name; // for the author only
    musicClass music;

    static void Reflect(engine::TypeBuilder<stageMusic>& t);
};

// The stage music player: one looping music on a source of its own, following the music settings
// every frame and fading out once told to end.
class GiveMeTheMusic : public engine::Component {
public:
    std::vector<stageMusic> stageMusics;
    engine::Ref<engine::AudioSource> audioSource;
    bool musicEnd = false;
    engine::Ref<ZunoPrefab> _zunoPrefab;
    float currentVolume = 0;
    int stageMusicIndGlobal = 0;

    void Awake() override;
    void Update() override;

    // Starts entry stageMusicInd, unless that entry already plays and is not ending.
    void PlayMusic(int stageMusicInd);
    void EndMusic() { musicEnd = true; }

    static void Reflect(engine::TypeBuilder<GiveMeTheMusic>& t);

private:
    const musicClass* Entry(int index) const;
};

} // namespace game
