/*
 * Turns the virtual stick into movement, facing and animation for the player, relative to the
 * camera. Init collects the pieces of the steering rig, and without them FixedUpdate does nothing.
 * Each fixed step then reads the stick, moves the player and turns it, in that order, since each
 * stage uses what the one before left in the shared fields and transforms. Until the game
 * manager's _playerInput is set, only the stick is read.
 */
#include "game/input/DragController.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "game/arena/Player.h"
#include "game/level/GameManager.h"
#include "game/player/ZunoPlayerController.h"
#include "game/ui/UIManager.h"

namespace game::ZunoInput {

using namespace engine;

namespace {
// The rig's root holds the pivot (0), the smoothed input (1), the look-at point (2), a helper (3)
// and the arrow pivot (6).
constexpr int kRigChildren = 7;

// Normalised interpolation, the short way round.
Quaternion Nlerp(Quaternion a, Quaternion b, float t) {
    // A quaternion and its negative are the same rotation; a negative dot product means the blend
    // would take the long way, so one end is flipped.
    if (Quaternion::Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    // A straight blend falls short of unit length: halfway between two with a dot product of 0 it
    // is about 0.71, hence the normalising.
    Quaternion q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return q.normalized();
}
} // namespace

void DragController::Reflect(TypeBuilder<DragController>& t) {
    t.Field("_playerSetup", &DragController::_playerSetup)
        .Field("_moveDirection", &DragController::_moveDirection)
        .Field("animatorPos", &DragController::animatorPos)
        .Field("_magnitude", &DragController::_magnitude);
}

void DragController::Init() {
    _gameManager = FindObjectOfType<GameManager>();
    _zunoPlayerController = FindObjectOfType<ZunoPlayerController>();
    _player = GetComponent<BombArena::Player>();
    myTransform = &transform();
    Transform* rig = _playerSetup.get();
    if (!rig || rig->childCount() < kRigChildren) {
        Log::Error("DragController on '" + gameObject().name +
                   "': the steering rig _playerSetup needs at least seven children");
        return;
    }
    // All children are fetched by index before any is detached below, because taking one out
    // shifts the indices of those after it.
    _MOVE_DIRECTION_PIVOT = rig->GetChild(0);
    _MOVE_DIRECTION_HELPER = rig->GetChild(0)->GetChild(0);
    _INPUT_YZ_CONVERTER = rig->GetChild(1);
    _lookatPoint = rig->GetChild(2);
    enemyPositionHelper_ = rig->GetChild(3);
    _MOVE_DIRECTION_ARROW_PIVOT = rig->GetChild(6);
    _MOVE_DIRECTION_ARROW_PIVOT_OFFSET = rig->GetChild(6)->GetChild(0);
    if (!RigReady()) {
        Log::Error("DragController on '" + gameObject().name +
                   "': the rig's pivots need their helper and offset as first children");
        return;
    }
    // These move in world space from now on.
    for (Transform* node :
         {_lookatPoint.get(), enemyPositionHelper_.get(), _MOVE_DIRECTION_ARROW_PIVOT.get()})
        node->SetParent(nullptr, true);
    if (Camera* cam = Camera::main()) _mainCameraTransform = &cam->transform();
}

bool DragController::RigReady() const {
    return _MOVE_DIRECTION_PIVOT && _MOVE_DIRECTION_HELPER && _INPUT_YZ_CONVERTER && _lookatPoint &&
           _MOVE_DIRECTION_ARROW_PIVOT && _MOVE_DIRECTION_ARROW_PIVOT_OFFSET;
}

void DragController::FixedUpdate() {
    GameManager* gm = _gameManager.get();
    if (!gm || gm->GameState() != GameType::GameState::GAME || !RigReady()) return;
    // The first steer must be firm; movement starts one step after it.
    if (!gm->_playerInput && _magnitude > 0.1f) {
        gm->_playerInput = true;
        HideHints();
    }
    TakeInput();
    Movement();
    Looking();
}

void DragController::HideHints() {
    UIManager* hud = _gameManager ? _gameManager->_gameUIManager.get() : nullptr;
    if (!hud) return;
    for (GameObject* hint : {hud->handPointerMovementDrag.get(), hud->handPointerMovementswipe.get(),
                             hud->levelProgressHolder.get()})
        if (hint) hint->SetActive(false);
}

void DragController::TakeInput() {
    _h = VirtualInput::GetAxis("Horizontal");
    _v = VirtualInput::GetAxis("Vertical");
    Vector3 f = _mainCameraTransform ? _mainCameraTransform->forward() : Vector3::forward();
    // Flattened before normalising, so a camera tilted downwards does not weaken the forward push.
    f.y = 0;
    f = f.normalized();
    // The camera's flat right is (f.z, 0, -f.x), so this is right times _h plus forward times _v.
    // With the camera facing +x, a push to the right gives (0, 0, -1).
    _direction = {f.z * _h + f.x * _v, f.y * _v, f.z * _v - f.x * _h};
    _magnitude = _h * _h + _v * _v;
    // The magnitude is already stored by now, which is what lets FixedUpdate notice the first
    // steer.
    if (!_gameManager || !_gameManager->_playerInput) return;

    const float dt = Time::deltaTime();
    // Called before the arrow pivot moves, so the look-at point chases where the offset stood
    // before this step's move and turn.
    SetLookatPoint(_MOVE_DIRECTION_ARROW_PIVOT_OFFSET.get());
    _MOVE_DIRECTION_ARROW_PIVOT->SetPosition(myTransform->position());
    if (_magnitude > 0.001f) {
        // Below that the pivots keep their last facing.
        Quaternion facing = Quaternion::LookRotation(_direction, Vector3::up());
        _MOVE_DIRECTION_PIVOT->SetRotation(facing);
        _MOVE_DIRECTION_ARROW_PIVOT->SetRotation(facing);
    }
    // The helper hangs under the pivot, so a distance along its local z becomes a point in the
    // steered direction.
    _MOVE_DIRECTION_HELPER->SetLocalPosition({0, 0, _direction.magnitude()});
    // Letting go eases the smoothed input back to nothing instead of cutting it.
    Vector3 tip = _MOVE_DIRECTION_HELPER->position();
    if (_magnitude < 0.01f)
        _INPUT_YZ_CONVERTER->SetPosition(
            Vector3::LerpUnclamped(_INPUT_YZ_CONVERTER->position(), tip, Mathf::Clamp01(10 * dt)));
    else
        _INPUT_YZ_CONVERTER->SetPosition(tip);
    // Read back in the rig's local space, which gives the animator sideways and forward amounts
    // instead of world axes.
    Vector3 c = _INPUT_YZ_CONVERTER->localPosition();
    _moveDirection = {c.x, 0, c.z};
    animatorPos = {c.x, c.z};
    Blend();
    // Turned to world space only after Blend, and in time for Movement, which adds it to a world
    // position.
    _moveDirection = myTransform->TransformDirection(_moveDirection);
}

// The own Animator is the fallback only when there is no player controller; one whose _ANIMATOR is
// unset leaves the blend alone.
void DragController::Blend() {
    ZunoPlayerController* pc = _zunoPlayerController.get();
    Animator* animator = pc ? pc->_ANIMATOR.get() : GetComponent<Animator>();
    if (!animator || !animator->controller) return;
    animator->SetFloat("X", animatorPos.x);
    animator->SetFloat("Y", animatorPos.y);
    animator->speed = 1;
}

void DragController::Movement() {
    if (!_gameManager || !_gameManager->_playerInput) return;
    // Caps a diagonal push: (1, 0, 1) has length 1.41 and would otherwise move faster than a
    // straight one.
    _moveDirection = Vector3::ClampMagnitude(_moveDirection, 1);
    const BombArena::Player* player = _player.get();
    const float speed = player ? player->MovementSpeed() : 0;
    Vector3 p = myTransform->position();
    // Amounts to direction times speed times time: at speed 5 and a step of 0.02 s, a full push
    // moves 0.1 units. The clamp limits one step to a single unit. Without a player the speed is 0
    // and the position stays.
    myTransform->SetPosition(
        Vector3::LerpUnclamped(p, p + _moveDirection, Mathf::Clamp01(Time::deltaTime() * speed)));
}

void DragController::Looking() {
    if (!_gameManager || !_gameManager->_playerInput) return;
    Vector3 p = myTransform->position(), l = _lookatPoint->position();
    // Points from the look-at point to the player, so the player faces away from it. Leaving out
    // the height keeps the body upright.
    Vector3 away{p.x - l.x, 0, p.z - l.z};
    // Standing on the look-at point gives no heading to turn to.
    if (away.sqrMagnitude() < 1e-12f) return;
    Quaternion q = Quaternion::LookRotation(away);
    // At a step of 0.02 s the factor reaches 1 and the turn completes at once; at 0.01 s it covers
    // half.
    myTransform->SetRotation(Nlerp(myTransform->rotation(), q, Mathf::Clamp01(50 * Time::deltaTime())));
}

void DragController::SetLookatPoint(Transform* target) {
    if (!target || !_lookatPoint) return;
    // Closes a share of the gap each step: at 0.02 s a fifth, so about a third is left after five
    // steps.
    _lookatPoint->SetPosition(Vector3::LerpUnclamped(_lookatPoint->position(), target->position(),
                                                     Mathf::Clamp01(10 * Time::deltaTime())));
}

} // namespace game::ZunoInput
