/*
 * Steers a pair of dancers apart or together by horizontal drags and carries the object they
 * belong to forward. The gesture detector feeds touch and mouse into the same two steps: pressing
 * stores a start point, holding compares the current point with it. The first long enough drag
 * raises the game manager's _playerInput, and both the dancers' movement and the forward drift
 * wait for that flag. Forward movement also needs the GAME state, which Update checks.
 */
#include "game/dance/SwipeController.h"

#include "engine/reflect/TypeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/TouchGestureDetector.h"
#include "game/camera/CameraFollow.h"
#include "game/level/GameManager.h"
#include "game/ui/UIManager.h"

namespace game::ZunoInput {

using namespace engine;

namespace {
// The dancers' sides: their distance stays between 4 and 12.
constexpr float kLeftMin = -6, kLeftMax = -2, kRightMin = 2, kRightMax = 6;
constexpr float kDancerSpeed = 10;
constexpr float kSideLimit = 4.4f;
constexpr float kDriftRate = 6.2f;
constexpr float kBaseForwardSpeed = 1.3f;
constexpr float kStartedDampMultiplier = 3;

// The result is clamped, not just the step, so a dancer placed outside its range jumps to the
// nearest bound on the first nudge.
void Nudge(Transform* dancer, float dx, float lo, float hi) {
    if (!dancer) return;
    Vector3 p = dancer->position();
    p.x = std::clamp(p.x + dx, lo, hi);
    dancer->SetPosition(p);
}
} // namespace

void SwipeController::Reflect(TypeBuilder<SwipeController>& t) {
    t.Field("_characterTargetPosX", &SwipeController::_characterTargetPosX)
        .Field("_touchStartPoint", &SwipeController::_touchStartPoint)
        .Field("_stillTouchingPoint", &SwipeController::_stillTouchingPoint)
        .Field("_moveForwardSpeed", &SwipeController::_moveForwardSpeed)
        .Field("_moveForwardSpeedDivider", &SwipeController::_moveForwardSpeedDivider)
        .Field("myTransform", &SwipeController::myTransform)
        .Field("touchStillActiveDistance", &SwipeController::touchStillActiveDistance)
        .Field("playerInputTouchDistance", &SwipeController::playerInputTouchDistance)
        .Field("leftDancer", &SwipeController::leftDancer)
        .Field("rightDancer", &SwipeController::rightDancer)
        .Field("_gameManager", &SwipeController::_gameManager)
        .Method("MoveCharacter", &SwipeController::MoveCharacter);
}

void SwipeController::Start() {
    Init();
}

void SwipeController::Init() {
    myTransform = &transform();
    _gameManager = FindObjectOfType<GameManager>();
}

// Subscriptions are paired with OnDisable, so a disabled controller gets no more input and
// enabling it again does not add handlers twice.
void SwipeController::OnEnable() {
    auto& g = TouchGestureDetector::Instance();
    g.mouseDown.Add(*this, &SwipeController::TouchDownM);
    g.mouseHeld.Add(*this, &SwipeController::TouchStillM);
    g.touchDown.Add(*this, &SwipeController::TouchDown);
    g.touchUp.Add(*this, &SwipeController::TouchUp);
    g.touchHeld.Add(*this, &SwipeController::TouchStill);
}

void SwipeController::OnDisable() {
    // There may be no detector left to unsubscribe from, hence the null check.
    if (auto* g = TouchGestureDetector::Find()) g->RemoveAll(*this);
}

bool SwipeController::Playing() const {
    const GameManager* gm = _gameManager.get();
    return gm && gm->GameState() == GameType::GameState::GAME;
}

void SwipeController::Update() {
    if (Playing()) MoveCharacter();
}

void SwipeController::TouchDown(const Touch& touch) {
    // Only finger 0 steers; a second finger can neither move the start point nor pull against the
    // first.
    if (touch.fingerId == 0) TouchDownProc(touch.position);
}

void SwipeController::TouchStill(const Touch& touch) {
    if (touch.fingerId == 0) TouchStillProc(touch.position);
}

void SwipeController::TouchUp(const Touch&) {}

void SwipeController::TouchDownM(Vector2 pos) {
    TouchDownProc(pos);
}

void SwipeController::TouchStillM(Vector2 pos) {
    TouchStillProc(pos);
}

void SwipeController::TouchDownProc(Vector2 pos) {
    _touchStartPoint = pos.x;
}

// Needs a game manager, which the caller has checked. It runs when _playerInput is still down and
// raises it, so later drags skip it: the hints are hidden and the camera's damping multiplier
// changed at the first real drag only.
void SwipeController::StartPlayerInput() {
    GameManager& gm = *_gameManager;
    gm._playerInput = true;
    if (UIManager* hud = gm._gameUIManager.get())
        for (GameObject* hint : {hud->handPointerMovementDrag.get(), hud->handPointerMovementswipe.get(),
                                 hud->levelProgressHolder.get()})
            if (hint && hint->activeSelf()) hint->SetActive(false);
    if (CameraFollow* cam = gm._cameraFollow.get()) cam->dampMultiplier = kStartedDampMultiplier;
}

void SwipeController::TouchStillProc(Vector2 pos) {
    _stillTouchingPoint = pos.x;
    const float d = std::abs(pos.x - _touchStartPoint);
    // Two thresholds apply. With 10 here and 50 for playerInputTouchDistance, a drag of 30 does
    // nothing before play has begun but moves the dancers afterwards.
    if (d < touchStillActiveDistance) return;
    GameManager* gm = _gameManager.get();
    if (!gm) return;
    if (!gm->_playerInput && d > playerInputTouchDistance) StartPlayerInput();
    if (!gm->_playerInput) return;
    // Only the side of the start point counts, not the latest movement.
    const float s = kDancerSpeed * Time::deltaTime();
    // Dragging left of the start point parts the dancers, dragging right brings them together.
    // From 300 to 200 in a 0.02 s frame, s is 0.2, so dancers at -3 and 3 go to -3.2 and 3.2.
    const float apart = _touchStartPoint > _stillTouchingPoint ? 1.0f : -1.0f;
    Nudge(leftDancer.get(), -s * apart, kLeftMin, kLeftMax);
    Nudge(rightDancer.get(), s * apart, kRightMin, kRightMax);
}

void SwipeController::MoveCharacter() {
    const GameManager* gm = _gameManager.get();
    if (!gm || !gm->_playerInput) return;
    // A divider of 0 would send the couple to infinity; it keeps the last speed instead.
    if (const float speed = kBaseForwardSpeed / _moveForwardSpeedDivider; std::isfinite(speed))
        _moveForwardSpeed = speed;
    // Keeps the sideways goal within 4.4 of the centre whatever value the field was given.
    _characterTargetPosX = std::clamp(_characterTargetPosX, -kSideLimit, kSideLimit);
    Transform& self = transform();
    const Vector3 p = self.position();
    // The goal is set anew ahead of the current place each frame, so the couple never arrives and
    // keeps a steady pace. With a divider of 1 it lies 1.3 ahead, and a 0.02 s frame covers 0.124
    // of that, about 0.16 units or 8 per second.
    const Vector3 target{_characterTargetPosX, p.y, p.z + _moveForwardSpeed};
    self.SetPosition(p + (target - p) * std::clamp(kDriftRate * Time::deltaTime(), 0.0f, 1.0f));
}

// Measures along x alone, so one dancer being ahead of the other does not count. A missing dancer
// gives 0, which the relationship meter reads as standing close together.
float SwipeController::GetDancerDistance() const {
    const Transform* left = leftDancer.get();
    const Transform* right = rightDancer.get();
    if (!left || !right) return 0;
    return std::abs(left->position().x - right->position().x);
}

} // namespace game::ZunoInput
