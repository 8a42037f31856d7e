#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace game {
class GameManager;
class ZunoPlayerController;
namespace BombArena {
class Player;
}
} // namespace game

namespace game::ZunoInput {

// Steers the arena player with the on-screen stick ("Horizontal", "Vertical"), relative to the
// camera: a small rig of nodes smooths the input, the player moves at its contestant speed, the
// animator gets the movement as a blend, and the player turns away from a trailing look-at point.
class DragController : public engine::Component {
public:
    engine::Vector3 _moveDirection;
    engine::Ref<ZunoPlayerController> _zunoPlayerController;
    engine::Ref<GameManager> _gameManager;
    engine::Ref<BombArena::Player> _player;
    engine::Ref<engine::Transform> myTransform;
    engine::Vector2 animatorPos;
    engine::Ref<engine::Transform> _mainCameraTransform;
    engine::Ref<engine::Transform> _MOVE_DIRECTION_PIVOT;
    engine::Ref<engine::Transform> _MOVE_DIRECTION_HELPER;
    engine::Ref<engine::Transform> _INPUT_YZ_CONVERTER;
    engine::Ref<engine::Transform> _lookatPoint;
    engine::Ref<engine::Transform> _MOVE_DIRECTION_ARROW_PIVOT;
    engine::Ref<engine::Transform> _MOVE_DIRECTION_ARROW_PIVOT_OFFSET;
    float _h = 0, _v = 0;
    engine::Vector3 _direction;
    float _magnitude = 0;
    engine::Ref<engine::Transform> _playerSetup;

    void Start() override { Init(); }
    void FixedUpdate() override;

    void Init();
    void TakeInput();
    void Movement();
    void Looking();
    void SetLookatPoint(engine::Transform* target);

    static void Reflect(engine::TypeBuilder<DragController>& t);

private:
    bool RigReady() const;
    void HideHints();
    void Blend();

    engine::Ref<engine::Transform> enemyPositionHelper_;
};

} // namespace game::ZunoInput
