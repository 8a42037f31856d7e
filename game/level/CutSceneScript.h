#pragma once

#include <memory>

#include "engine/anim/TimelinePlayer.h"
#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "game/level/CamSetup.h"

namespace game {

class GameManager;

// Starts a cut scene (player, camera, timeline) or, with exitCutScene, hands the player back.
class CutSceneScript : public engine::Component {
public:
    engine::Ref<GameManager> _gameManager;
    bool exitCutScene = false;
    engine::Ref<engine::TimelinePlayer> cutScene;
    std::shared_ptr<CamSetup> camSetup = std::make_shared<CamSetup>();

    void Start() override;
    void CutSceneProc();

    static void Reflect(engine::TypeBuilder<CutSceneScript>& t);
};

} // namespace game
