/*
 * Starts a cut scene or ends one, depending on exitCutScene, reaching the player and the camera
 * through the game manager. CutSceneProc is also registered by name as a method.
 */
#include "game/level/CutSceneScript.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/World.h"
#include "game/camera/CameraFollow.h"
#include "game/level/GameManager.h"
#include "game/player/ZunoPlayerController.h"

namespace game {

void CutSceneScript::Reflect(engine::TypeBuilder<CutSceneScript>& t) {
    t.Field("_gameManager", &CutSceneScript::_gameManager)
        .Field("exitCutScene", &CutSceneScript::exitCutScene)
        .Field("cutScene", &CutSceneScript::cutScene)
        .Field("camSetup", &CutSceneScript::camSetup)
        .Method("CutSceneProc", &CutSceneScript::CutSceneProc);
}

void CutSceneScript::Start() {
    _gameManager = engine::FindObjectOfType<GameManager>();
}

void CutSceneScript::CutSceneProc() {
    // Covers a call that arrives before Start has found the manager.
    engine::FindOnce(_gameManager);
    GameManager* gm = _gameManager.get();
    ZunoPlayerController* player = PartnerOf(gm, &GameManager::_zunoPlayerController);
    if (exitCutScene) {
        if (player) player->CutSceneExit();
        // The exit only hands the player back; the camera values and the timeline are not touched
        // here.
        return;
    }
    if (player) player->CutSceneEnter();
    if (CameraFollow* cam = PartnerOf(gm, &GameManager::_cameraFollow)) cam->SetCamControlValues(camSetup);
    // Tested apart from the player and the camera, so the timeline plays even when either is
    // missing.
    if (engine::TimelinePlayer* timeline = cutScene.get()) timeline->Play();
}

} // namespace game
