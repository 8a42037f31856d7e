/*
 * Gives FootStep and Drop, both registered by name, one shared lookup: whichever is called while
 * _gameManager is empty fills the references first, and Drop then has the player's voice speak.
 */
#include "game/player/AnimationSoundEvents.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/World.h"
#include "game/audio/MakeNoiseZuno.h"
#include "game/level/GameManager.h"
#include "game/player/PlayerVoice.h"
#include "game/player/ZunoPlayerController.h"

namespace game {

void AnimationSoundEvents::Reflect(engine::TypeBuilder<AnimationSoundEvents>& t) {
    t.Field("_gameManager", &AnimationSoundEvents::_gameManager)
        .Field("_makeNoise", &AnimationSoundEvents::_makeNoise)
        .Field("_zunoPlayerController", &AnimationSoundEvents::_zunoPlayerController)
        .Method("FootStep", &AnimationSoundEvents::FootStep)
        .Method("Drop", &AnimationSoundEvents::Drop);
}

// Steps make no sound of their own; the first one only gets the references ready.
void AnimationSoundEvents::FootStep() {
    if (!_gameManager) LookUp();
}

void AnimationSoundEvents::Drop() {
    // A drop can come before the first step, so it makes the same lookup itself.
    if (!_gameManager) LookUp();
    GameManager* gm = _gameManager.get();
    // Speech ignores the request while another line is playing or the player is dead.
    if (PlayerVoice* voice = PartnerOf(gm, &GameManager::_PlayerVoice)) voice->Speech(VoiceId::SmashAndDrop);
}

// Only _gameManager decides whether this runs again; the other two references are not checked by
// the callers.
void AnimationSoundEvents::LookUp() {
    _gameManager = engine::FindObjectOfType<GameManager>();
    _makeNoise = engine::FindObjectOfType<MakeNoiseZuno>();
    _zunoPlayerController = GetComponent<ZunoPlayerController>();
}

} // namespace game
