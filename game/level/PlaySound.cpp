/*
 * Plays sound effects by number through one shared route: both play methods get the player from
 * Noise and stay silent if it yields null.
 */
#include "game/level/PlaySound.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/World.h"

namespace game {

void PlaySound::Reflect(engine::TypeBuilder<PlaySound>& t) {
    t.Field("soundInd", &PlaySound::soundInd)
        .Field("makeNoise", &PlaySound::makeNoise)
        .Method("PlaySoundFX", &PlaySound::PlaySoundFX)
        .Method("PlayMySound", &PlaySound::PlayMySound);
}

void PlaySound::SetupP(MakeNoiseZuno* mn) {
    makeNoise = mn;
}

MakeNoiseZuno* PlaySound::Noise() {
    // Runs before each read, so a component that never went through SetupP can still get a player.
    engine::FindOnce(makeNoise);
    return makeNoise.get();
}

void PlaySound::PlaySoundFX(int id) {
    if (MakeNoiseZuno* noise = Noise()) noise->PlaySFX(id);
}

void PlaySound::PlayMySound() {
    MakeNoiseZuno* noise = Noise();
    // The 0 check applies to the stored number only; PlaySoundFX(0) is passed on as it is.
    if (noise && soundInd != 0) noise->PlaySFX(soundInd);
}

} // namespace game
