/*
 * Drives the camera rig in two rhythms. Setup comes first: it finds the nodes, detaches three of
 * them and binds the player; SetCamControlValues then loads a view's distances, angles, damping
 * and field of view. Update keeps the player on the screen, moves the pivot there and eases the
 * smoothed node towards the follow node. FixedUpdate places the follow node, from the pivot's
 * offset or from the still camera, and blends the field of view. The two halves meet in the follow
 * node's pose, which one writes and the other chases.
 */
#include "game/camera/CameraFollow.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "game/level/GameManager.h"
#include "game/player/ZunoPlayerController.h"

namespace game {

using namespace engine;

namespace {

// The sway's pace: brisk in first person, lively once the music plays, calm before.
constexpr float kFirstPersonSway = 3;
constexpr float kMusicSway = 2.25f;
constexpr float kCalmSway = 1;
constexpr float kSwayDampTime = 2;

// These two reach the camera only in first person; elsewhere the blend goes to the normal field of
// view or the still camera's.
constexpr float kAliveFieldOfView = 70;
constexpr float kDeadFieldOfView = 50;
// Before the rig has settled, first person starts this far behind the follow node.
constexpr float kFirstPersonBackOff = 5;

// The screen window the player is kept in, in viewport units, bounds included.
constexpr float kWindowLeft = 0.05f, kWindowRight = 0.95f;
constexpr float kWindowBottom = 0.1f, kWindowTop = 0.9f;

bool InsideWindow(Vector3 v) {
    return v.x >= kWindowLeft && v.x <= kWindowRight && v.y >= kWindowBottom && v.y <= kWindowTop;
}

void SetLocalZero(Transform* node) {
    if (node) node->SetLocalPosition(Vector3::zero());
}

} // namespace

void CameraFollow::Reflect(engine::TypeBuilder<CameraFollow>& t) {
    t.Field("_player", &CameraFollow::_player)
        .Field("_camera", &CameraFollow::_camera)
        .Field("_cameraLerpTransform", &CameraFollow::_cameraLerpTransform)
        .Field("_camFollowTransform", &CameraFollow::_camFollowTransform)
        .Field("_camHolderTransform", &CameraFollow::_camHolderTransform)
        .Field("_cameraInputOffsetTransform", &CameraFollow::_cameraInputOffsetTransform)
        .Field("_handyCamAnim", &CameraFollow::_handyCamAnim)
        .Field("_camOrbit", &CameraFollow::_camOrbit)
        .Field("_camOrbitZPos", &CameraFollow::_camOrbitZPos)
        .Field("_camLookAt", &CameraFollow::_camLookAt)
        .Field("_defaultCamSetup", &CameraFollow::_defaultCamSetup)
        .Field("_currentCamSetup", &CameraFollow::_currentCamSetup)
        .Field("_distanceToTargetS", &CameraFollow::_distanceToTargetS)
        .Field("_heightOffsetS", &CameraFollow::_heightOffsetS)
        .Field("_distanceToTargetT", &CameraFollow::_distanceToTargetT)
        .Field("_heightOffsetT", &CameraFollow::_heightOffsetT)
        .Field("_dampT", &CameraFollow::_dampT)
        .Field("dampMultiplier", &CameraFollow::dampMultiplier)
        .Field("_normalCamFOV", &CameraFollow::_normalCamFOV)
        .Field("_stillCam", &CameraFollow::_stillCam)
        .Field("_stillCamFOV", &CameraFollow::_stillCamFOV)
        .Field("_stillCamFollowX", &CameraFollow::_stillCamFollowX)
        .Field("_stillCamFollowY", &CameraFollow::_stillCamFollowY)
        .Field("_stillCamFollowZ", &CameraFollow::_stillCamFollowZ)
        .Field("_stillCamOffset", &CameraFollow::_stillCamOffset)
        .Field("_stillCamStartPos", &CameraFollow::_stillCamStartPos)
        .Field("_playerViewPoint", &CameraFollow::_playerViewPoint)
        .Field("_sideOffset", &CameraFollow::_sideOffset)
        .Field("moveOffset", &CameraFollow::moveOffset)
        .Field("_coverCrouchHeight", &CameraFollow::_coverCrouchHeight)
        .Field("_shootEffect", &CameraFollow::_shootEffect)
        .Field("_fieldOfView", &CameraFollow::_fieldOfView)
        .Field("_effect", &CameraFollow::_effect)
        .Field("_effectLookTransform", &CameraFollow::_effectLookTransform)
        .Field("keepPlayerInView", &CameraFollow::keepPlayerInView)
        .Field("start", &CameraFollow::start)
        .Method("Setup", &CameraFollow::Setup)
        .Method("Staring", &CameraFollow::Staring)
        .Method("EnemyDieEffect", &CameraFollow::EnemyDieEffect)
        .Method("EndEffect", &CameraFollow::EndEffect)
        .Method("CheckPlayerInView", &CameraFollow::CheckPlayerInView);
}

// False means the rig is incomplete and nothing was detached. A failed attempt leaves the camera
// or the orbit offset null, so the test below fails again and the next Setup searches afresh.
bool CameraFollow::ResolveRig() {
    // A second binding finds the detached nodes where the first one left them.
    if (_camera && _cameraLerpTransform && _camLookAt && _camOrbit && _camOrbitZPos) return true;
    Transform& holder = transform();
    _camHolderTransform = &holder;
    // The search has to run before the smoothed node is detached: the camera hangs below that node
    // and is no longer under the holder afterwards.
    _camera = GetComponentInChildren<Camera>(true);
    auto broken = [this](const char* what) {
        Log::Error("The camera rig '" + gameObject().name + "' has no " + what +
                   ": the camera does not follow the player");
        return false;
    };
    Transform* inputOffset = holder.GetChild(0);
    Transform* follow = inputOffset ? inputOffset->GetChild(0) : nullptr;
    Transform* smoothed = follow ? follow->GetChild(0) : nullptr;
    Transform* orbit = holder.GetChild(2);
    struct Node {
        Ref<Transform>& slot;
        Transform* node;
        const char* what;
    };
    // Parents stand before their children, so the log names the node that is really absent:
    // without child 0 the follow and smoothed nodes are null too, but only the input offset is
    // reported.
    for (const Node& n :
         {Node{_cameraInputOffsetTransform, inputOffset, "input offset (child 0)"},
          Node{_camFollowTransform, follow, "follow node (child 0/0)"},
          Node{_cameraLerpTransform, smoothed, "smoothed node (child 0/0/0)"},
          Node{_camLookAt, holder.GetChild(1), "look-at node (child 1)"},
          Node{_camOrbit, orbit, "orbit pivot (child 2)"},
          Node{_camOrbitZPos, orbit ? orbit->GetChild(0) : nullptr, "orbit offset (child 2/0)"}}) {
        n.slot = n.node;
        if (!n.node) return broken(n.what);
    }
    if (!_camera) return broken("camera");
    // Taken on the first successful binding, before a still camera can move the node; the early
    // return above keeps a later binding from storing a displaced pose.
    followLocalPosition_ = follow->localPosition();
    followLocalRotation_ = follow->localRotation();
    Transform* sway = smoothed->GetChild(0);
    _handyCamAnim = sway ? sway->gameObject().GetComponent<Animator>() : nullptr;
    // Detaching waits until the checks have passed. The holder is moved to the orbit offset, so a
    // pivot still under it would be carried along by its own result, and the smoothed node would
    // move with the holder instead of lagging behind.
    for (Transform* loose : {smoothed, _camLookAt.get(), orbit}) loose->SetParent(nullptr, true);
    return true;
}

void CameraFollow::Setup(ZunoPlayerController* player) {
    if (!ResolveRig()) return;
    _player = player;
    SetLocalZero(_camOrbitZPos.get());
    // A new binding has to see the player inside the window again before it clamps, and the clamp
    // waits for Staring as well.
    keepPlayerInView = false;
    start = false;
    Invoke("Staring", 1);
}

Transform* CameraFollow::PlayerRoot() const {
    ZunoPlayerController* player = _player.get();
    if (!player) return nullptr;
    Transform* root = player->_myTransform.get();
    return root ? root : &player->transform();
}

void CameraFollow::SetCamControlValues(const std::shared_ptr<CamSetup>& camSetup) {
    _currentCamSetup = camSetup;
    if (!camSetup) return;
    const CamSetup& s = *camSetup;
    Transform* orbit = _camOrbit.get();
    Camera* camera = _camera.get();
    if (Transform* root = PlayerRoot(); root && orbit) {
        const Vector3 p = root->position();
        // The condition covers the whole sum: with dontMoveX the pivot goes to x 0 and the offset
        // is left out; otherwise a player at x 2 with camXOffset 1.5 puts it at 3.5.
        orbit->SetPosition({s.dontMoveX ? 0 : p.x + s.camXOffset, p.y, p.z});
    }
    // Without a value of its own the setup freezes the angle shown right now, even halfway through
    // a blend: caught at 52 on the way from 60 to 40, the view stays at 52.
    if (s.changeNormalCamFOV)
        _normalCamFOV = s.normalCamFOV;
    else if (camera)
        _normalCamFOV = camera->fieldOfView;
    if (Transform* lookAt = _camLookAt.get(); lookAt && orbit) lookAt->SetPosition(orbit->position());
    _dampT = s.camDamp;
    _stillCam = s.stillCam;
    _stillCamFOV = s.stillCamFOV;
    // A still setup leaves the orbit's distances and angles as the last orbiting setup wrote them.
    if (s.stillCam) return;
    _heightOffsetS = _heightOffsetT = s.camHeight;
    _distanceToTargetS = _distanceToTargetT = s.camDistance;
    if (orbit) orbit->SetRotation(Quaternion::Euler(0, s.camOrbitRotation, 0));
    // Set in world space, so a turn the smoothed node still carries from a still camera does not
    // tilt the orbit view.
    if (camera) camera->transform().SetRotation(Quaternion::Euler(s.camRotationX, s.camRotationY, 0));
    // The rig's holder goes to the turned orbit now, not at the next fixed step: a frame drawn in
    // between would show the new angle from the old place (at a cut, a frame of empty wall).
    if (ZunoPlayerController* player = _player.get()) OrbitStep(*player, 0);
}

void CameraFollow::EnemyDieEffect(Transform* enemy) {
    _effectLookTransform = enemy;
    _effect = true;
    _distanceToTargetT = 6;
    _heightOffsetT = 4;
    CancelInvoke("EndEffect");
    Invoke("EndEffect", 1);
}

void CameraFollow::EndEffect() {
    _effect = false;
    _distanceToTargetT = _distanceToTargetS;
    _heightOffsetT = _heightOffsetS;
}

void CameraFollow::CheckPlayerInView() {
    if (Transform* root = PlayerRoot()) KeepInView(*root);
}

// Works in three stages: until start is set it only records the view point, then it waits until
// the player is seen inside the window, and from the next call on it clamps. A player who begins
// off the screen is therefore not yanked in.
Vector3 CameraFollow::KeepInView(Transform& root) {
    const Vector3 position = root.position();
    Camera* camera = _camera.get();
    if (!camera) return position;
    Vector3 v = camera->WorldToViewportPoint(position);
    _playerViewPoint = v;
    // A player behind the camera is nowhere on the screen: neither inside the window nor pushed
    // back into it through the mirrored point.
    if (!start || v.z <= 0) return position;
    if (!keepPlayerInView) {
        keepPlayerInView = InsideWindow(v);
        return position;
    }
    const CamSetup* s = _currentCamSetup.get();
    const Vector3 seen = v;
    // Each side holds only if the setup asks for it: at x 0.98 RightBound pulls the point to 0.95,
    // and without it the player may walk out on the right.
    if (s && v.x > kWindowRight && s->RightBound)
        v.x = kWindowRight;
    else if (s && v.x < kWindowLeft && s->LeftBound)
        v.x = kWindowLeft;
    if (s && v.y > kWindowTop && s->TopBound)
        v.y = kWindowTop;
    else if (s && v.y < kWindowBottom && s->BottomBound)
        v.y = kWindowBottom;
    _playerViewPoint = v;
    // The player's x and z are written back every frame; an unclamped point would only come back
    // from the screen as the same position with a float's worth of drift added.
    const Vector3 back = v == seen ? position : camera->ViewportToWorldPoint(v);
    // Height stays the player's own: the corrected screen point supplies only x and z, so the
    // clamp cannot lift or sink the player.
    const Vector3 kept{back.x, position.y, back.z};
    root.SetPosition(kept);
    return kept;
}

void CameraFollow::Update() {
    ZunoPlayerController* player = _player.get();
    // Without a player only a still camera has somewhere to fly the rig.
    if (!player && !StillCamMode()) return;
    if (player) {
        MoveRain();
        Sway();
        const Vector3 p = KeepInView(*PlayerRoot());
        if (StillCamMode()) {
            // A still view clears the orbit's offsets but keeps the pivot on the player, so
            // orbiting resumes from where the player is now.
            _sideOffset = _shootEffect = Vector2{};
            moveOffset = Vector3::zero();
            SetLocalZero(_cameraInputOffsetTransform.get());
            if (Transform* lookAt = _camLookAt.get()) lookAt->SetPosition(p);
            if (Transform* orbit = _camOrbit.get()) orbit->SetPosition(p);
        } else {
            Orbit(*player, p);
        }
    }
    Transform* smoothed = _cameraLerpTransform.get();
    Transform* follow = _camFollowTransform.get();
    // Closes a share of the remaining gap each frame: at 0.02 s, _dampT 5 and multiplier 1 it is a
    // tenth.
    if (smoothed && follow)
        smoothed->SetPosition(Vector3::Slerp(smoothed->position(), follow->position(),
                                             Time::deltaTime() * _dampT * dampMultiplier));
}

void CameraFollow::MoveRain() {
    GameManager* gm = _player->_gameManager.get();
    Transform* rain = PartnerOf(gm, &GameManager::rain);
    Transform* follow = _camFollowTransform.get();
    if (!rain || !follow) return;
    const CamSetup* s = _currentCamSetup.get();
    const Vector3 offset = s ? s->rainOffset : Vector3::zero();
    // The offset is turned by the follow node, so the rain keeps its place relative to that node's
    // heading.
    rain->SetPosition(follow->position() + follow->rotation() * offset);
    const Vector3 e = rain->eulerAngles();
    rain->SetEulerAngles({e.x, s ? s->rainRotation : 0, e.z});
}

void CameraFollow::Sway() {
    Animator* sway = _handyCamAnim.get();
    if (!sway) return;
    const GameManager* gm = _player->_gameManager.get();
    const float pace = _player->fpsMode ? kFirstPersonSway : (gm && gm->musicStart ? kMusicSway : kCalmSway);
    sway->SetFloat("Speed", pace, kSwayDampTime, Time::deltaTime());
}

void CameraFollow::Orbit(const ZunoPlayerController& player, Vector3 p) {
    _coverCrouchHeight = 0;
    _sideOffset = _shootEffect = Vector2{};
    _distanceToTargetT = _distanceToTargetS;
    _heightOffsetT = _heightOffsetS;
    const CamSetup* s = _currentCamSetup.get();
    if (Transform* orbit = _camOrbit.get()) {
        const float x = s && s->dontMoveX ? orbit->position().x : p.x;
        orbit->SetPosition({x + (s ? s->camXOffset : 0), p.y, p.z});
    }
    Transform* lookAt = _camLookAt.get();
    if (player._death) {
        moveOffset = Vector3::zero();
        if (lookAt) lookAt->SetPosition(p);
        _fieldOfView = kDeadFieldOfView;
    } else {
        // A living player's own look-at point is preferred and the player's position stands in for
        // it; the holder turns to it only in first person.
        Transform* point = player._lookatPoint.get();
        if (lookAt) lookAt->SetPosition(point ? point->position() : p);
        _fieldOfView = kAliveFieldOfView;
    }
}

void CameraFollow::FixedUpdate() {
    const float dt = Time::deltaTime();
    ZunoPlayerController* player = _player.get();
    if (StillCamMode()) {
        StillCamStep(dt);
    } else {
        if (!player) return;
        OrbitStep(*player, dt);
    }
    // Runs last because it reads the follow node's world pose, which the step above has just
    // settled.
    if (player && player->fpsMode) FirstPersonStep(dt);
}

// The factor is a share of what is left, so the blend slows as it nears its target: from 60 to 40
// at 0.1 it goes 58, 56.2 and so on.
void CameraFollow::BlendFieldOfView(float target, float factor) {
    if (Camera* camera = _camera.get())
        camera->fieldOfView = Mathf::Lerp(camera->fieldOfView, target, factor);
}

void CameraFollow::StillCamStep(float dt) {
    Transform* follow = _camFollowTransform.get();
    Transform* smoothed = _cameraLerpTransform.get();
    if (!follow || !smoothed) return;
    // The follow node takes the still pose at once; only rotation is eased here, as Update eases
    // the position towards the same node.
    follow->SetPositionAndRotation(_stillCam->position(), _stillCam->rotation());
    smoothed->SetRotation(Quaternion::Lerp(smoothed->rotation(), follow->rotation(), dt * _dampT));
    BlendFieldOfView(_stillCamFOV, dt * _dampT);
}

void CameraFollow::OrbitStep(const ZunoPlayerController& player, float dt) {
    Transform* offset = _camOrbitZPos.get();
    Transform* holder = _camHolderTransform.get();
    if (!offset || !holder) return;
    // Measured in the pivot's frame, where minus z is behind: height 4 and distance 10 give (0, 4,
    // -10), and the pivot's yaw swings that point around the player. _shootEffect uses x for
    // height and y for depth.
    offset->SetLocalPosition({_sideOffset.x, _shootEffect.x + _heightOffsetT + _coverCrouchHeight,
                              _shootEffect.y - _distanceToTargetT + _sideOffset.y});
    SetLocalZero(_cameraInputOffsetTransform.get());
    if (Transform* follow = _camFollowTransform.get()) {
        follow->SetLocalPosition(followLocalPosition_);
        follow->SetLocalRotation(followLocalRotation_);
    }
    // Comes after the offset is written, as its world position is read here. The follow node hangs
    // under the holder and moves along, which gives the smoothed node its new goal.
    holder->SetPosition(offset->position());
    if (player.fpsMode) {
        if (Transform* lookAt = _camLookAt.get()) holder->LookAt(lookAt->position(), Vector3::up());
        BlendFieldOfView(_fieldOfView, dt * _dampT * 0.5f);
    }
    BlendFieldOfView(_normalCamFOV, dt * _dampT);
}

void CameraFollow::FirstPersonStep(float dt) {
    Transform* follow = _camFollowTransform.get();
    Transform* smoothed = _cameraLerpTransform.get();
    if (!follow || !smoothed) return;
    if (start) {
        smoothed->SetPosition(Vector3::Lerp(smoothed->position(), follow->position(), dt * _dampT));
        smoothed->SetRotation(Quaternion::Lerp(smoothed->rotation(), follow->rotation(), dt * _dampT));
    } else {
        // Until start is set each step puts the node back here, undoing what Update eased;
        // afterwards it glides forward over that distance.
        smoothed->SetPositionAndRotation(follow->position() - follow->forward() * kFirstPersonBackOff,
                                         follow->rotation());
    }
}

} // namespace game
