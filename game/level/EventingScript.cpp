/*
 * Carries out one authored stage event. SetupE hides beforehand what the event will show;
 * ExecuteEvents then reads the eventing block, switches objects and animations, acts on the
 * player, the end of the stage and slow motion, and last runs the effect components found on its
 * own object. The static GameManager::levelFinished is shared by both ends of a stage, and once it
 * is set neither runs.
 */
#include "game/level/EventingScript.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/audio/MakeNoiseZuno.h"
#include "game/camera/CamSlowMotionDelay.h"
#include "game/level/CutSceneScript.h"
#include "game/level/GameManager.h"
#include "game/level/PlaySound.h"
#include "game/level/ShakeCamera.h"
#include "game/level/Vibrate.h"
#include "game/player/ZunoPlayerController.h"
#include "game/ui/UIManager.h"

namespace game {

using engine::GameObject;
using engine::Log;

void EventingScript::Reflect(engine::TypeBuilder<EventingScript>& t) {
    t.Field("eventing", &EventingScript::eventing)
        .Field("_gameManager", &EventingScript::_gameManager)
        .Method("ExecuteEvents", &EventingScript::ExecuteEvents);
}

void EventingScript::Start() {
    _gameManager = engine::FindObjectOfType<GameManager>();
}

void EventingScript::SetupE(GameManager*) {
    // Only the objects to be shown are hidden here; those in deactivateObjects keep their state
    // until the event fires. Empty references are skipped.
    for (const auto& o : eventing.activateObjects)
        if (GameObject* go = o.get()) go->SetActive(false);
}

void EventingScript::ExecuteEvents() {
    // An event may fire before its own first frame (an "AO" volume on the first step).
    engine::FindOnce(_gameManager);
    GameManager* gm = _gameManager.get();
    ZunoPlayerController* player = PartnerOf(gm, &GameManager::_zunoPlayerController);
    const Eventing& e = eventing;

    // Showing comes before hiding, so an object in both lists ends up hidden. Both come before the
    // triggers, so an animator on a newly shown object is active when its trigger is set.
    for (const auto& o : e.activateObjects)
        if (GameObject* go = o.get()) go->SetActive(true);
    for (const auto& o : e.deactivateObjects)
        if (GameObject* go = o.get()) go->SetActive(false);
    for (const PlayAnimator& p : e.playAnimators)
        if (engine::Animator* a = p.animator.get()) a->SetTrigger(p.animTrigger);
    for (const SetAnimatorSpeed& s : e.setAnimatorSpeeds)
        if (engine::Animator* a = s.animator.get()) a->speed = s.speed;

    // A false flag asks for nothing: it does not release a player whom an earlier event stopped.
    if (e.stopPlayer && player) player->stopCharacter = true;
    if (e.fallPlayer && player) {
        player->PlayerFall(10);
        player->gameWillEnd = true;
        player->gameWillFail = true;
    }
    // The success end sets levelFinished first, so an event with both ends succeeds only.
    if (e.endStage && !GameManager::levelFinished) {
        // Set before the calls below, so that an event fired from within them finds the level
        // finished and cannot end it again. It is set even when there is no player or manager to
        // tell.
        GameManager::levelFinished = true;
        if (player) player->PlayerEndedSuccess();
        if (gm) gm->StageEndNewAfterTime();
    }
    if (e.endStageAI && !GameManager::levelFinished) {
        Log::Info("geldissssss");
        GameManager::levelFinished = true;
        if (player) player->PlayerEndedFail();
        if (UIManager* hud = PartnerOf(gm, &GameManager::_gameUIManager)) hud->GameOver(1);
    }
    CamSlowMotionDelay* slowMotion = PartnerOf(gm, &GameManager::_camSlowMotionDelay);
    // Zero, the default, asks for no slow motion. The sounds depend on this value alone and play
    // even without a slow motion partner.
    if (e.slowMotionEffect > 0) {
        if (MakeNoiseZuno* noise = PartnerOf(gm, &GameManager::_makeNoise)) {
            noise->PlaySFX(SoundId::SlowMotionIn);
            noise->PlaySFX(SoundId::SlowMotionHeartbeat);
        }
        if (slowMotion) slowMotion->SlowMotionEffect(e.slowMotionEffect);
    }
    if (e.thereInNoiseFalse && gm) gm->_thereIsNoise = false;
    if (e.endSlowMotionEffect && slowMotion) slowMotion->EndMotionEffect();

    GameObject& self = gameObject();
    // These effects depend on which components sit beside this one, not on a flag in the eventing
    // block; a component that is absent is skipped.
    if (ShakeCamera* shake = self.GetComponent<ShakeCamera>()) shake->ShakeCamMyValue();
    if (Vibrate* vibrate = self.GetComponent<Vibrate>()) vibrate->VibrateMyHapticType();
    if (PlaySound* sound = self.GetComponent<PlaySound>()) sound->PlayMySound();
    // Runs last, so the cut scene's changes to the player and the camera come after those of the
    // event itself.
    if (CutSceneScript* cut = self.GetComponent<CutSceneScript>()) cut->CutSceneProc();
}

} // namespace game
