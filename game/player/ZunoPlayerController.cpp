/*
 * Runs the player character from set-up through stages, cut scenes and jumps to its fall, death or
 * end pose. Setup comes first, as it fills the references that the later methods check and use.
 * Trigger callbacks pass camera, stage and event changes on to their owners, while falls and
 * endings reach sound, haptics, voice and slow motion through the small partner helpers. Fall and
 * HookedJump are coroutines that keep their own time; MoveTowardsTarget, RotateTowardsTarget and
 * Looking advance by one frame's time per call, so they have to be called every frame.
 */
#include "game/player/ZunoPlayerController.h"

#include "engine/reflect/TypeBuilder.h"

#include <cmath>
#include <optional>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/audio/MakeNoiseZuno.h"
#include "game/audio/VibrationController.h"
#include "game/camera/CamSlowMotionDelay.h"
#include "game/camera/CameraFollow.h"
#include "game/data/ZunoPrefab.h"
#include "game/level/CamControlTrigger.h"
#include "game/level/EventingScript.h"
#include "game/level/FPSTarget.h"
#include "game/level/GameManager.h"
#include "game/player/PlayerVoice.h"
#include "game/ui/UIManager.h"

namespace game {

using namespace engine;

namespace {

// A controller with no game manager (one placed on its own) finds the scene's partner itself.
template <class T> T* Partner(const GameManager* gm, Ref<T> GameManager::*member) {
    return gm ? PartnerOf(gm, member) : FindObjectOfType<T>();
}

// A null parent gives a null child, so Setup can walk down a branch of the rig without a check at
// each level.
Transform* Child(Transform* node, int index) {
    return node ? node->GetChild(index) : nullptr;
}

template <class T> T* ComponentOf(Transform* node) {
    return node ? node->gameObject().GetComponent<T>() : nullptr;
}

// Facing the point about the vertical only, so a point above or below does not tip the node
// over; none when the point is straight above or below.
std::optional<Quaternion> FacingHorizontally(const Transform& node, Vector3 point) {
    Vector3 flat = point - node.position();
    flat.y = 0;
    // This is a squared length, so the cut-off is a horizontal distance of 0.00001. Below it there
    // is no usable direction for LookRotation.
    if (flat.sqrMagnitude() <= 1e-10f) return std::nullopt;
    return Quaternion::LookRotation(flat);
}

void FaceHorizontally(Transform& node, Vector3 point) {
    // With no direction to face, the node keeps the rotation it has.
    if (auto facing = FacingHorizontally(node, point)) node.SetRotation(*facing);
}

} // namespace

// Four names are bound to the At and Named forms, not to the C++ methods that share the name: a
// call to JumpToAPoint by name lands in JumpToAPointAt.
void ZunoPlayerController::Reflect(TypeBuilder<ZunoPlayerController>& t) {
    t.Field("_playerSetup", &ZunoPlayerController::_playerSetup)
        .Field("animatorPos", &ZunoPlayerController::animatorPos)
        .Field("_gameManager", &ZunoPlayerController::_gameManager)
        .Field("_ANIMATOR", &ZunoPlayerController::_ANIMATOR)
        .Field("_aimIK", &ZunoPlayerController::_aimIK)
        .Field("_INPUT_YZ_CONVERTER", &ZunoPlayerController::_INPUT_YZ_CONVERTER)
        .Field("_lookatPoint", &ZunoPlayerController::_lookatPoint)
        .Field("groundYPos", &ZunoPlayerController::groundYPos)
        .Field("_magnitude", &ZunoPlayerController::_magnitude)
        .Field("_footStepMagnitude", &ZunoPlayerController::_footStepMagnitude)
        .Field("_collider", &ZunoPlayerController::_collider)
        .Field("_death", &ZunoPlayerController::_death)
        .Field("_health", &ZunoPlayerController::_health)
        .Field("_myTransform", &ZunoPlayerController::_myTransform)
        .Field("fpsMode", &ZunoPlayerController::fpsMode)
        .Field("_fpsTarget", &ZunoPlayerController::_fpsTarget)
        .Field("stopCharacter", &ZunoPlayerController::stopCharacter)
        .Field("levelFinished", &ZunoPlayerController::levelFinished)
        .Field("gameWillEnd", &ZunoPlayerController::gameWillEnd)
        .Field("gameWillFail", &ZunoPlayerController::gameWillFail)
        .Field("characterMeshes", &ZunoPlayerController::characterMeshes)
        .Field("characterAccessories", &ZunoPlayerController::characterAccessories)
        .Field("startPoint", &ZunoPlayerController::startPoint)
        .Field("_gravity", &ZunoPlayerController::_gravity)
        .Field("dontLook", &ZunoPlayerController::dontLook)
        .Field("playerHookPointY", &ZunoPlayerController::playerHookPointY)
        .Field("playerHookOffsetZ", &ZunoPlayerController::playerHookOffsetZ)
        .Method("Setup", &ZunoPlayerController::Setup)
        .Method("CutSceneEnter", &ZunoPlayerController::CutSceneEnter)
        .Method("CutSceneExit", &ZunoPlayerController::CutSceneExit)
        .Method("PlayerFall", &ZunoPlayerController::PlayerFall)
        .Method("PlayerFallFinal", &ZunoPlayerController::PlayerFallFinal)
        .Method("PlayerEndedSuccess", &ZunoPlayerController::PlayerEndedSuccess)
        .Method("PlayerEndedFail", &ZunoPlayerController::PlayerEndedFail)
        .Method("ReturnToStartPosition", &ZunoPlayerController::ReturnToStartPosition)
        .Method("MoveTowardsTarget", &ZunoPlayerController::MoveTowardsTarget)
        .Method("RotateTowardsTarget", &ZunoPlayerController::RotateTowardsTarget)
        .Method("OptionSelected", &ZunoPlayerController::OptionSelected)
        .Method("RPSAnimationPlayed", &ZunoPlayerController::RPSAnimationPlayed)
        .Method("Win", &ZunoPlayerController::Win)
        .Method("Lose", &ZunoPlayerController::Lose)
        .Method("WinRock", &ZunoPlayerController::WinRock)
        .Method("WinPaper", &ZunoPlayerController::WinPaper)
        .Method("WinHairCut", &ZunoPlayerController::WinHairCut)
        .Method("LoseRockUpperCut", &ZunoPlayerController::LoseRockUpperCut)
        .Method("LosePaperUpperCut", &ZunoPlayerController::LosePaperUpperCut)
        .Method("Slap", &ZunoPlayerController::Slap)
        .Method("TakeDamage", &ZunoPlayerController::TakeDamage)
        .Method("PlayerSmash", &ZunoPlayerController::PlayerSmash)
        .Method("StartSpeech", &ZunoPlayerController::StartSpeech)
        .Method("Looking", &ZunoPlayerController::Looking)
        .Method("GoldPuff", &ZunoPlayerController::GoldPuffAt)
        .Method("JumpToAPoint", &ZunoPlayerController::JumpToAPointAt)
        .Method("SetVelocityToJump", &ZunoPlayerController::SetVelocityToJumpAt)
        .Method("OverrideDeathAnim", &ZunoPlayerController::OverrideDeathAnimNamed);
}

// Unlike the other partners, this one hangs off the manager's _zunoPrefab. A manager without that
// root gives null and the scene is not searched.
VibrationController* ZunoPlayerController::Haptics(const GameManager* gm) {
    if (!gm) return FindObjectOfType<VibrationController>();
    ZunoPrefab* root = gm->_zunoPrefab.get();
    return root ? root->vibrationController.get() : nullptr;
}

PlayerVoice* ZunoPlayerController::Voice(const GameManager* gm) {
    return Partner(gm, &GameManager::_PlayerVoice);
}

UIManager* ZunoPlayerController::Hud(const GameManager* gm) {
    return Partner(gm, &GameManager::_gameUIManager);
}

void ZunoPlayerController::Sound(const GameManager* gm, SoundId id) {
    if (MakeNoiseZuno* noise = Partner(gm, &GameManager::_makeNoise)) noise->PlaySFX(id);
}

void ZunoPlayerController::SlowMotion(const GameManager* gm) {
    if (CamSlowMotionDelay* s = Partner(gm, &GameManager::_camSlowMotionDelay)) s->StartSlowMotionDelay(1);
}

void ZunoPlayerController::Setup() {
    _gameManager = FindObjectOfType<GameManager>();
    Camera* cam = Camera::main();
    _mainCameraTransform = cam ? &cam->transform() : nullptr;
    _ANIMATOR = GetComponent<Animator>();
    _rigidbody = GetComponent<Rigidbody>();

    // The rig's parts are found by child index, so the order of the children under _playerSetup is
    // part of the contract. _playerSetup itself is not looked up here; if it is empty, every part
    // taken from it is null.
    Transform* rig = _playerSetup.get();
    _spineAimIK = ComponentOf<AimIK>(Child(rig, 4));
    _rightArmAimIK = ComponentOf<AimIK>(Child(rig, 5));
    // _aimIK is the solver that cut scenes, death and Looking act on; it starts as the spine's.
    _aimIK = _spineAimIK;
    _lookAtIkIK = GetComponent<LookAtIK>();
    _lookAtWeight = 0;
    _collider = GetComponent<CapsuleCollider>();

    _myTransform = &transform();
    _MOVE_DIRECTION_PIVOT = Child(rig, 0);
    _MOVE_DIRECTION_HELPER = Child(_MOVE_DIRECTION_PIVOT.get(), 0);
    _MOVE_DIRECTION_HELPER_OFFSET = Child(_MOVE_DIRECTION_HELPER.get(), 0);
    _INPUT_YZ_CONVERTER = Child(rig, 1);
    _lookatPoint = Child(rig, 2);
    _MOVE_DIRECTION_ARROW_PIVOT = Child(rig, 6);
    _MOVE_DIRECTION_ARROW_PIVOT_OFFSET = Child(_MOVE_DIRECTION_ARROW_PIVOT.get(), 0);

    if (auto blood = Resources::Load("BloodParticle")) {
        _bloodPartickle = Instantiate(blood);
        // Made once at set-up and kept inactive, so the effect stays hidden until something
        // switches it on.
        if (GameObject* b = _bloodPartickle.get()) b->SetActive(false);
    }

    _health = 100;
    if (Rigidbody* rb = _rigidbody.get()) rb->useGravity = true;
}

void ZunoPlayerController::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("AO")) return;
    GameObject& volume = other.gameObject();
    // The events run while the volume is still active. It is switched off afterwards, with or
    // without an EventingScript, so it does not fire again unless something switches it back on.
    if (EventingScript* events = volume.GetComponent<EventingScript>()) events->ExecuteEvents();
    volume.SetActive(false);
}

// This callback repeats for as long as the character is inside, so each branch needs its own
// guard: the camera branch remembers its volume, the other two switch theirs off.
void ZunoPlayerController::OnTriggerStay(Collider& other) {
    GameObject& volume = other.gameObject();
    const GameManager* gm = _gameManager.get();
    if (other.CompareTag("Cam") && _camControllerTrigger.get() != &volume) {
        // Remembered before the component is looked up, so a volume without a CamControlTrigger is
        // not queried again on the next call.
        _camControllerTrigger = &volume;
        CamControlTrigger* trigger = volume.GetComponent<CamControlTrigger>();
        if (CameraFollow* cam = Partner(gm, &GameManager::_cameraFollow); cam && trigger)
            cam->SetCamControlValues(trigger->camSetup);
    }
    if (other.CompareTag("ST")) {
        // Without a manager no stage is set up, but the volume is still used up.
        if (GameManager* manager = _gameManager.get()) manager->StageSetup(false);
        volume.SetActive(false);
    }
    if (other.CompareTag("CP")) {
        volume.SetActive(false);
        Sound(gm, SoundId::NextStage);
    }
}

void ZunoPlayerController::OnTriggerExit(Collider& other) {
    GameObject& volume = other.gameObject();
    // Only the volume in effect may hand the camera back, so leaving an older one does not undo
    // the set-up of a newer one.
    if (!other.CompareTag("Cam") || _camControllerTrigger.get() != &volume) return;
    CamControlTrigger* trigger = volume.GetComponent<CamControlTrigger>();
    // Without setDefaultOnExit the volume stays remembered: the camera keeps its set-up, and
    // walking back into the same volume does not apply it again.
    if (!trigger || !trigger->camSetup || !trigger->camSetup->setDefaultOnExit) return;
    _camControllerTrigger = nullptr;
    CameraFollow* cam = Partner(_gameManager.get(), &GameManager::_cameraFollow);
    if (!cam) return;
    // The damping is written into the default set-up itself, before that is applied, so it also
    // holds for later returns to the default. Zero or less leaves the default's own value.
    if (trigger->camSetup->overWriteDefaultCamDamp > 0 && cam->_defaultCamSetup)
        cam->_defaultCamSetup->camDamp = trigger->camSetup->overWriteDefaultCamDamp;
    cam->SetCamControlValues(cam->_defaultCamSetup);
}

// PREPARE and GAME have no effects through the game manager's setter, so going through it writes
// the state as directly as the level start does.
void ZunoPlayerController::CutSceneEnter() {
    if (Animator* a = _ANIMATOR.get()) {
        // Zeroed with root motion off, so that neither leftover movement input nor the clips carry
        // the body while the scene places it.
        a->SetFloat("X", 0);
        a->SetFloat("Y", 0);
        a->applyRootMotion = false;
    }
    if (Rigidbody* rb = _rigidbody.get()) {
        // A kinematic body is not moved by forces or gravity, which leaves its position to the cut
        // scene.
        rb->isKinematic = true;
        rb->constraints = RigidbodyConstraints::FreezeRotation;
    }
    if (AimIK* aim = _aimIK.get()) aim->SetEnabled(false);
    if (LookAtIK* look = _lookAtIkIK.get()) look->SetEnabled(false);
    if (GameManager* gm = _gameManager.get()) gm->SetGameState(GameType::GameState::PREPARE);
}

// Sets fixed values instead of restoring what CutSceneEnter found: both solvers come on even if
// they were off before the scene. X and Y stay at zero until something writes them.
void ZunoPlayerController::CutSceneExit() {
    if (Animator* a = _ANIMATOR.get()) a->applyRootMotion = true;
    if (Rigidbody* rb = _rigidbody.get()) {
        rb->isKinematic = false;
        // Freezing Y as well holds the body at the height where the scene left it.
        rb->constraints = RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY;
    }
    if (AimIK* aim = _aimIK.get()) aim->SetEnabled(true);
    if (LookAtIK* look = _lookAtIkIK.get()) look->SetEnabled(true);
    if (GameManager* gm = _gameManager.get()) gm->SetGameState(GameType::GameState::GAME);
}

void ZunoPlayerController::PlayerFall(float) {
    StartCoroutine(Fall(false));
}

void ZunoPlayerController::PlayerFallFinal() {
    StartCoroutine(Fall(true));
}

// Both falls share this sequence: a 0.05 second wait, the fall itself, then a further 0.1 seconds.
// The final one skips the first haptic pulse and the death at the end.
Routine ZunoPlayerController::Fall(bool final) {
    co_await Seconds{0.05f};
    const GameManager* gm = _gameManager.get();
    if (!final)
        if (VibrationController* h = Haptics(gm)) h->Vibrate(0.75f, 0.2f);
    if (Rigidbody* rb = _rigidbody.get()) {
        // A cut scene may have left the body kinematic, and gravity would then have no effect on
        // it.
        rb->useGravity = true;
        rb->isKinematic = false;
    }
    Log::Info("Geldiiii");
    Sound(gm, SoundId::LevelEndAndFall);
    if (Animator* a = _ANIMATOR.get()) {
        // Written before the bool, so the value is in place when the animator acts on Fall.
        a->SetFloat("FallInd", final ? 1.0f : 0.5f);
        a->SetBool("Fall", true);
        a->SetBool("Dancing", false);
    }
    SlowMotion(gm);
    co_await Seconds{0.1f};
    // Passing false leaves stopCharacter as it was. A final fall ends here with _death unset and
    // no GameOver call.
    if (!final) PlayerDeath(false);
}

void ZunoPlayerController::PlayerDeath(bool stopPlayer) {
    // Drops delayed calls still pending on this component, so none of them fires after the death.
    CancelInvoke();
    if (stopPlayer) stopCharacter = true;
    const GameManager* gm = _gameManager.get();
    if (UIManager* hud = Hud(gm)) hud->GameOver(1);
    if (PlayerVoice* voice = Voice(gm)) voice->StopTalking();
    // Looking eases this weight back towards 1, so it stays at zero only while Looking is not
    // called.
    if (AimIK* aim = _aimIK.get()) aim->weight = 0;
    if (VibrationController* h = Haptics(gm)) h->Vibrate(1, 0.5f, 1);
    // PlayerVoice reads this flag through its _player: Speech then refuses new lines, while Cry
    // still gets through.
    _death = true;
}

void ZunoPlayerController::PlayerEndedSuccess() {
    EndPose("WinId", "Win");
}

void ZunoPlayerController::PlayerEndedFail() {
    EndPose("LoseId", "Lose");
}

// Winning and losing differ only in the animator parameters handed in. Unlike PlayerDeath, this
// leaves _death alone and does not call GameOver.
void ZunoPlayerController::EndPose(const char* idFloat, const char* trigger) {
    CancelInvoke();
    stopCharacter = true;
    const GameManager* gm = _gameManager.get();
    Sound(gm, SoundId::LevelEndAndFall);
    const float pose = static_cast<float>(Random::Range(0, 2));
    if (Animator* a = _ANIMATOR.get()) {
        // The pose number goes in before the trigger, so the transition it starts already finds
        // the new value.
        a->SetFloat(idFloat, pose);
        a->SetTrigger(trigger);
    }
    if (PlayerVoice* voice = Voice(gm)) voice->StopTalking();
    if (VibrationController* h = Haptics(gm)) h->Vibrate(1, 0.5f, 1);
    SlowMotion(gm);
}

void ZunoPlayerController::OverrideDeathAnim(std::shared_ptr<AnimationClip>) {
    // Only the flag is kept, not the clip, so a null clip sets it too.
    overrideDeath = true;
}

// Solves the ballistic arc for the one launch speed that passes through the target at the given
// angle in degrees. For a target 10 away at the same height, with 45 degrees and gravity 9.81, the
// speed is sqrt(49.05) / 0.707, about 9.9, which splits into 7 forward and 7 up.
void ZunoPlayerController::JumpToAPoint(Vector3 targetPosition, float initialAngle) {
    const Vector3 from = transform().position();
    const float g = Physics::gravity().magnitude();
    Vector3 flat = targetPosition - from;
    flat.y = 0;
    const float d = flat.magnitude();
    // Positive when the target is lower. The root below needs dy + d * tan(angle) above zero: at
    // 45 degrees, a target 10 away and 12 higher gives -12 + 10 = -2, and the speed is not a
    // number.
    const float dy = from.y - targetPosition.y;
    const float angle = initialAngle * 0.017453292f;
    const float speed = std::sqrt(0.5f * g * d * d / (dy + d * std::tan(angle))) / std::cos(angle);
    const Vector3 launch =
        flat.normalized() * (speed * std::cos(angle)) + Vector3::up() * (speed * std::sin(angle));
    // Catches both the root of a negative number and a division by zero, including a target on the
    // very spot where the character stands.
    if (!launch.IsFinite()) {
        // Too flat an angle for a target that high: no arc gets there.
        Log::Warning("JumpToAPoint: no launch at that angle reaches the target");
        return;
    }
    // Turned only once the launch is known to be finite, so a jump that can't be made leaves
    // rotation and velocity untouched.
    FaceHorizontally(transform(), targetPosition);
    if (Rigidbody* rb = _rigidbody.get()) rb->SetVelocity(launch);
}

void ZunoPlayerController::SetVelocityToJump(Transform* targetTransform, float timeToJump) {
    // HookedJump dereferences the target as it starts, so null has to be stopped here.
    if (!targetTransform) return;
    StartCoroutine(HookedJump(targetTransform, timeToJump));
}

Vector3 ZunoPlayerController::HookPoint(const Transform& target) const {
    // The offset is along the world axes and does not turn with the target. With the default
    // values, a target at (0, 5, 10) gives a hook point of (0, 2.55, 9.6).
    return target.position() - Vector3(0, playerHookPointY, playerHookOffsetZ);
}

Routine ZunoPlayerController::HookedJump(Ref<Transform> target, float timeToJump) {
    const Vector3 start = transform().position();
    Vector3 hook = HookPoint(*target);
    FaceHorizontally(transform(), hook);
    // A power of 1.5 in both the launch and the path: the path meets the hook point at T.
    const Vector3 fallAtEnd = _gravity * (0.5f * std::pow(timeToJump, 1.5f));
    float t = 0;
    // A time of zero or less skips the loop, so the division by timeToJump is not reached.
    while (t < timeToJump) {
        t += Time::deltaTime();
        // Read again each frame so the jump follows a moving target; if the target is gone, the
        // last hook point stands.
        if (Transform* moving = target.get()) hook = HookPoint(*moving);
        // Takes out the drop that gravity will have added by the end. With a time of 1, gravity
        // -9.8 and a hook 2 above the start, the drop is -4.9 and the upward velocity 6.9; at t =
        // 1 the path is at 6.9 - 4.9 = 2.
        const Vector3 velocity = (hook - start - fallAtEnd) / timeToJump;
        // Worked out from the fixed start instead of added up frame by frame, so rounding does not
        // build up. It places the node directly and does not use the rigidbody's velocity.
        transform().SetPosition(start + velocity * t + _gravity * (0.5f * std::pow(t, 1.5f)));
        co_await NextFrame{};
    }
}

// Only raises the two flags. The move and the turn each clear their own, so one can finish before
// the other.
void ZunoPlayerController::ReturnToStartPosition() {
    Log::Info("Return to start position");
    moveToward = true;
    rotateToward = true;
}

void ZunoPlayerController::MoveTowardsTarget() {
    if (!moveToward) return;
    Transform* mark = startPoint.get();
    // The flag stays raised without a mark, so the walk begins as soon as startPoint is filled.
    if (!mark) return;
    // _myTransform is empty until Setup has run; the component's own transform stands in for it.
    Transform& body = _myTransform ? *_myTransform : transform();
    // The largest step is the frame time itself, which makes the speed one unit per second: a mark
    // 3 units away takes about 3 seconds.
    body.SetPosition(Vector3::MoveTowards(body.position(), mark->position(), Time::deltaTime()));
    if (Vector3::Distance(body.position(), mark->position()) < 0.001f) {
        // The three choice flags are cleared only on arrival, not when the walk starts.
        moveToward = false;
        if (Animator* a = _ANIMATOR.get()) {
            a->SetBool("Rock", false);
            a->SetBool("Paper", false);
            a->SetBool("Scissors", false);
        }
    }
}

void ZunoPlayerController::RotateTowardsTarget() {
    if (!rotateToward) return;
    Transform& body = _myTransform ? *_myTransform : transform();
    static constexpr Vector3 kFacing{0, 50, 0};
    const Vector3 e = body.eulerAngles();
    // Angles read back in [0, 360): 359.99 is a hair below 0, not a turn away from it.
    const Vector3 off{Mathf::DeltaAngle(kFacing.x, e.x), Mathf::DeltaAngle(kFacing.y, e.y),
                      Mathf::DeltaAngle(kFacing.z, e.z)};
    if (off.magnitude() > 0.01f) {
        // Keeps a share of 1 - dt of the remaining angle, so the turn slows as it nears the end.
        // At 60 degrees with a frame of 0.02 seconds, the 10 degrees left become 9.8 and the body
        // goes to 59.8.
        body.SetEulerAngles(kFacing + off * (1 - Mathf::Clamp01(Time::deltaTime())));
    } else {
        // Shrinking by a share alone would not arrive exactly, so the last hundredth of a degree
        // is snapped and the flag cleared.
        body.SetEulerAngles(kFacing);
        rotateToward = false;
    }
}

void ZunoPlayerController::Looking() {
    _aimWeight = 1;
    const float dt = Time::deltaTime();
    AimIK* aim = _aimIK.get();
    // Closes a share of 10 * dt of the gap on each call: with a frame of 0.02 seconds, a weight of
    // 0 goes to 0.2 and then 0.36. The look solver heads for _lookAtWeight at the same rate.
    if (aim) aim->weight = Mathf::Lerp(aim->weight, 1, 10 * dt);
    if (LookAtIK* look = _lookAtIkIK.get()) look->weight = Mathf::Lerp(look->weight, _lookAtWeight, 10 * dt);
    // The aim target drifts back to its parent's origin ten times more slowly than the weights
    // move.
    if (Transform* aimTarget = aim ? aim->target.get() : nullptr)
        aimTarget->SetLocalPosition(Vector3::Lerp(aimTarget->localPosition(), Vector3::zero(), dt));
    // The easing above runs even when the character stands still; only the turn of the body needs
    // movement and dontLook unset.
    if (dontLook || _magnitude < 0.001f) return;
    Transform* point = _lookatPoint.get();
    if (!point) return;
    Transform& body = _myTransform ? *_myTransform : transform();
    // At a frame of 0.02 seconds or longer the share reaches 1 and the body faces the point at
    // once; at 0.01 it covers half the turn. The clamp keeps long frames from asking for more than
    // the whole turn.
    if (auto facing = FacingHorizontally(body, point->position()))
        body.SetRotation(Quaternion::Slerp(body.rotation(), *facing, Mathf::Clamp01(50 * dt)));
}

void ZunoPlayerController::JumpToAPointAt(GameObject* target, float initialAngle) {
    // The position is read once, at the call, so a target that moves later is not followed.
    if (target) JumpToAPoint(target->transform().position(), initialAngle);
}

void ZunoPlayerController::SetVelocityToJumpAt(GameObject* target, float timeToJump) {
    // Hands on the node and not its position, which lets HookedJump follow it. A null target is
    // passed along and stopped by SetVelocityToJump.
    SetVelocityToJump(target ? &target->transform() : nullptr, timeToJump);
}

void ZunoPlayerController::OverrideDeathAnimNamed(const std::string& clip) {
    OverrideDeathAnim(Resources::LoadAsset<AnimationClip>(clip));
}

} // namespace game
