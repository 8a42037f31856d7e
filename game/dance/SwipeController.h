#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeIdentity.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace game {
class GameManager;
}

namespace game::ZunoInput {

// The dance controls: a finger held left of where it went down pushes the dancers apart, held
// right of it draws them together. Once the player has started, the object this sits on (the
// couple) drifts forward.
class SwipeController : public engine::Component {
public:
    float _characterTargetPosX = 0;
    float _touchStartPoint = 0;
    float _stillTouchingPoint = 0;
    float _moveForwardSpeed = 1.3f;
    float _moveForwardSpeedDivider = 1;
    engine::Ref<engine::Transform> myTransform;
    float touchStillActiveDistance = 20;
    float playerInputTouchDistance = 20;
    engine::Ref<engine::Transform> leftDancer;
    engine::Ref<engine::Transform> rightDancer;
    engine::Ref<GameManager> _gameManager;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Init();
    void TouchDown(const engine::Touch& touch);
    void TouchStill(const engine::Touch& touch);
    void TouchUp(const engine::Touch& touch);
    void TouchDownM(engine::Vector2 pos);
    void TouchStillM(engine::Vector2 pos);
    void TouchDownProc(engine::Vector2 pos);
    void TouchStillProc(engine::Vector2 pos);
    void MoveCharacter();
    // |x of the left dancer - x of the right dancer| in world space; 0 while either is missing.
    float GetDancerDistance() const;

    static void Reflect(engine::TypeBuilder<SwipeController>& t);

private:
    bool Playing() const;
    void StartPlayerInput();
};

} // namespace game::ZunoInput
