#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "game/audio/MakeNoiseZuno.h"

namespace game {

// A stage event's sound: plays through the sound-effect player it is handed at level start.
class PlaySound : public engine::Component {
public:
    int soundInd = 0; // 0: none
    engine::Ref<MakeNoiseZuno> makeNoise;

    void SetupP(MakeNoiseZuno* mn);
    void PlaySoundFX(int id);
    void PlayMySound();

    static void Reflect(engine::TypeBuilder<PlaySound>& t);

private:
    MakeNoiseZuno* Noise();
};

} // namespace game
