#pragma once

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "game/level/CamSetup.h"

namespace game {

class ZunoPlayerController;

// The follow camera rig. It orbits a pivot kept on the player, chases the pose behind and above it
// with a damped node that carries the camera, keeps the player inside a window of the screen and
// blends the field of view; a setup naming a still camera flies the rig to that node instead.
//
// Setup expects this tree under the component's own node (the holder), by child index:
//   0 input offset > 0 follow node > 0 smoothed node > 0 hand-held sway (an animator with "Speed")
//   1 look-at node
//   2 orbit pivot > 0 orbit offset
// and a camera anywhere under the holder, below the sway node so that the sway moves it.
class CameraFollow : public engine::Component {
public:
    engine::Ref<ZunoPlayerController> _player;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Transform> _cameraLerpTransform;
    engine::Ref<engine::Transform> _camFollowTransform;
    engine::Ref<engine::Transform> _camHolderTransform;
    engine::Ref<engine::Transform> _cameraInputOffsetTransform;
    engine::Ref<engine::Animator> _handyCamAnim;
    engine::Ref<engine::Transform> _camOrbit;
    engine::Ref<engine::Transform> _camOrbitZPos;
    engine::Ref<engine::Transform> _camLookAt;
    std::shared_ptr<CamSetup> _defaultCamSetup;
    std::shared_ptr<CamSetup> _currentCamSetup;
    float _distanceToTargetS = 0;
    float _heightOffsetS = 0;
    float _distanceToTargetT = 0;
    float _heightOffsetT = 0;
    float _dampT = 0;
    float dampMultiplier = 1;
    float _normalCamFOV = 0;
    engine::Ref<engine::Transform> _stillCam;
    float _stillCamFOV = 0;
    bool _stillCamFollowX = false;
    bool _stillCamFollowY = false;
    bool _stillCamFollowZ = false;
    engine::Vector3 _stillCamOffset;
    engine::Vector3 _stillCamStartPos;
    engine::Vector3 _playerViewPoint;
    engine::Vector2 _sideOffset;
    engine::Vector3 moveOffset;
    float _coverCrouchHeight = 0;
    engine::Vector2 _shootEffect;
    float _fieldOfView = 0;
    bool _effect = false;
    engine::Ref<engine::Transform> _effectLookTransform;
    bool keepPlayerInView = false;
    bool start = false;

    // Binds the rig to the player; a rig without the shape above is reported and left alone. With
    // no player the rig follows nobody and shows only still views.
    void Setup(ZunoPlayerController* player);
    void Staring() { start = true; }
    // A null setup is remembered as the current one and changes nothing else.
    void SetCamControlValues(const std::shared_ptr<CamSetup>& camSetup);
    void EnemyDieEffect(engine::Transform* enemy);
    void EndEffect();
    void CheckPlayerInView();

    void Update() override;
    void FixedUpdate() override;

    static void Reflect(engine::TypeBuilder<CameraFollow>& t);

private:
    bool StillCamMode() const { return static_cast<bool>(_stillCam); }
    bool ResolveRig();
    engine::Transform* PlayerRoot() const;
    void MoveRain();
    void Sway();
    // The on-screen clamp; returns where the player stands afterwards.
    engine::Vector3 KeepInView(engine::Transform& root);
    void Orbit(const ZunoPlayerController& player, engine::Vector3 playerPosition);
    void StillCamStep(float dt);
    void OrbitStep(const ZunoPlayerController& player, float dt);
    void FirstPersonStep(float dt);
    void BlendFieldOfView(float target, float factor);

    // Where the follow node sits under the holder, as authored: a still camera moves it away, and
    // orbiting puts it back, or the camera would stay off by the still camera's offset.
    engine::Vector3 followLocalPosition_;
    engine::Quaternion followLocalRotation_;
};

} // namespace game
