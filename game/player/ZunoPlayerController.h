#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/packages/AimIK.h"
#include "engine/packages/LookAtIK.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/audio/SoundId.h"

namespace game {

class GameManager;
class FPSTarget;
class PlayerVoice;
class UIManager;
class VibrationController;

// The player character's controller: its set-up, the trigger volumes it meets, cut scenes, falls,
// death and the level-end poses, two jumps, the walk back to its start mark; and its duel actions,
// damage, smash and voice (ZunoPlayerControllerDuel.cpp). Movement itself comes from the
// character's animations and the touch controllers.
class ZunoPlayerController : public engine::Component {
public:
    // The rig and the parts found at set-up.
    engine::Ref<engine::Transform> _playerSetup;
    engine::Vector2 animatorPos;
    engine::Ref<GameManager> _gameManager;
    engine::Ref<engine::Animator> _ANIMATOR;
    engine::Ref<engine::AimIK> _aimIK;
    engine::Ref<engine::Transform> _INPUT_YZ_CONVERTER;
    engine::Ref<engine::Transform> _lookatPoint;
    // The stage's ground height and the movement magnitudes.
    float groundYPos = 0;
    float _magnitude = 0;
    float _footStepMagnitude = 0;
    // The body, its health and its own node.
    engine::Ref<engine::CapsuleCollider> _collider;
    bool _death = false;
    float _health = 0;
    engine::Ref<engine::Transform> _myTransform;
    // First-person mode, read by the camera.
    bool fpsMode = false;
    engine::Ref<FPSTarget> _fpsTarget;
    // Stop and end flags, set at death, by the end poses and by stage events.
    bool stopCharacter = false;
    bool levelFinished = false;
    bool gameWillEnd = false;
    bool gameWillFail = false;
    // Authored looks, the duel's start mark and the hooked jump's gravity.
    std::vector<engine::Ref<engine::GameObject>> characterMeshes;
    std::vector<engine::Ref<engine::GameObject>> characterAccessories;
    engine::Ref<engine::Transform> startPoint;
    engine::Vector3 _gravity{0, -9.8f, 0};

    void Setup();

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void CutSceneEnter();
    void CutSceneExit();
    // The argument is not used; the fall stage event passes 10.
    void PlayerFall(float moveForwardSpeedDividerLocal);
    void PlayerFallFinal();
    void PlayerEndedSuccess();
    void PlayerEndedFail();
    void OverrideDeathAnim(std::shared_ptr<engine::AnimationClip> clip);
    void JumpToAPoint(engine::Vector3 targetPosition, float initialAngle);
    void SetVelocityToJump(engine::Transform* targetTransform, float timeToJump);
    void ReturnToStartPosition();
    void MoveTowardsTarget();
    void RotateTowardsTarget();

    // The duel: the player's choice, the round's outcome, damage and the smash.
    void OptionSelected(int optionId);
    void RPSAnimationPlayed();
    void Win();
    void Lose();
    void WinRock();
    void WinPaper();
    void WinHairCut();
    void LoseRockUpperCut();
    void LosePaperUpperCut();
    void Slap();
    void TakeDamage(int damage);
    void PlayerSmash();

    // Read-only views of the private state, for the camera, the HUD and tests.
    bool isMovingToward() const { return moveToward; }
    bool isRotatingToward() const { return rotateToward; }
    engine::GameObject* camControllerTrigger() const { return _camControllerTrigger.get(); }
    engine::GameObject* bloodParticle() const { return _bloodPartickle.get(); }
    engine::Transform* mainCameraTransform() const { return _mainCameraTransform.get(); }
    engine::Rigidbody* rigidbody() const { return _rigidbody.get(); }
    engine::AimIK* spineAimIK() const { return _spineAimIK.get(); }
    engine::AimIK* rightArmAimIK() const { return _rightArmAimIK.get(); }
    engine::LookAtIK* lookAtIK() const { return _lookAtIkIK.get(); }
    engine::Transform* moveDirectionPivot() const { return _MOVE_DIRECTION_PIVOT.get(); }
    engine::Transform* moveDirectionHelper() const { return _MOVE_DIRECTION_HELPER.get(); }
    engine::Transform* moveDirectionHelperOffset() const { return _MOVE_DIRECTION_HELPER_OFFSET.get(); }
    engine::Transform* moveDirectionArrowPivot() const { return _MOVE_DIRECTION_ARROW_PIVOT.get(); }
    engine::Transform* moveDirectionArrowPivotOffset() const {
        return _MOVE_DIRECTION_ARROW_PIVOT_OFFSET.get();
    }
    float playerHookPoint() const { return playerHookPointY; }
    float playerHookOffset() const { return playerHookOffsetZ; }
    bool overridesDeath() const { return overrideDeath; }

    static void Reflect(engine::TypeBuilder<ZunoPlayerController>& t);

private:
    void PlayerDeath(bool stopPlayer);
    void Looking();
    void StartSpeech();
    void GoldPuff(engine::Vector3 position);
    // The forms the scene calls, which pass objects rather than points and nodes, and a clip by
    // its asset path: the puff shows at the spot, the jumps go to the target.
    void GoldPuffAt(engine::GameObject* spot);
    void JumpToAPointAt(engine::GameObject* target, float initialAngle);
    void SetVelocityToJumpAt(engine::GameObject* target, float timeToJump);
    void OverrideDeathAnimNamed(const std::string& clip);
    engine::Routine Fall(bool final);
    engine::Routine HookedJump(engine::Ref<engine::Transform> target, float timeToJump);
    engine::Vector3 HookPoint(const engine::Transform& target) const;
    void EndPose(const char* idFloat, const char* trigger);

    // The partners come through the game manager; a character without one (a test rig, a menu
    // scene) looks them up itself, and does without those that are missing.
    static VibrationController* Haptics(const GameManager* gm);
    static PlayerVoice* Voice(const GameManager* gm);
    static UIManager* Hud(const GameManager* gm);
    static void Sound(const GameManager* gm, SoundId id);
    static void SlowMotion(const GameManager* gm);

    // Found at set-up.
    engine::Ref<engine::Transform> _mainCameraTransform;
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::AimIK> _spineAimIK, _rightArmAimIK;
    engine::Ref<engine::LookAtIK> _lookAtIkIK;
    float _lookAtWeight = 0;
    engine::Ref<engine::Transform> _MOVE_DIRECTION_PIVOT, _MOVE_DIRECTION_HELPER,
        _MOVE_DIRECTION_HELPER_OFFSET;
    engine::Ref<engine::Transform> _MOVE_DIRECTION_ARROW_PIVOT, _MOVE_DIRECTION_ARROW_PIVOT_OFFSET;
    // Nothing reads these.
    float _h = 0, _v = 0;
    engine::Vector3 _direction;
    float _aimWeight = 0;
    bool _getHit = false;
    // The camera volume in effect and the blood effect.
    engine::Ref<engine::GameObject> _camControllerTrigger;
    engine::Ref<engine::GameObject> _bloodPartickle;
    // The look step's switch, the death override and the unused first-person follow.
    bool dontMove = false, dontLook = false;
    bool overrideDeath = false;
    engine::Ref<engine::Animator> _fpsFollowAnimator;
    float _currentFpsFollowAnimatorSpeed = 0;
    bool _fpsFollowAnimatorPaused = false;
    // The walk back to the start mark, the unused sliding values and the hooked jump's hook point.
    bool moveToward = false, rotateToward = false;
    float fixRotationNormalSliding = 4, fixRotationFinalSliding = 4;
    float playerHookPointY = 2.45f;
    float playerHookOffsetZ = 0.4f;
};

} // namespace game
