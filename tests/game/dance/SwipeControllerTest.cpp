/*
 * Feeds simulated touches and mouse drags to a running dance and follows their effect from the
 * dancers' sideways positions to the end of the level. A press sets the start point, and holding
 * clear of it moves the dancers and starts the player input; that input sets the couple drifting
 * forward, which carries it into the finish line, where the heart's score picks the win or the
 * loss. The tests press, step a frame and only then move, so the start point is where the finger
 * landed. The camera is checked against the same drift.
 */
#include "tests/game/dance/DanceFixture.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/TouchGestureDetector.h"
#include "game/camera/CameraFollow.h"
#include "game/dance/DanceFinishLine.h"
#include "game/level/EventingScript.h"
#include "game/level/PlaySound.h"
#include "game/ui/UIManager.h"

namespace game::test {
namespace {

using engine::Vector2;

// An empty component that gives the gesture events a subscriber to be added with.
struct Listener : engine::Component {};

struct HoldCase {
    const char* name;
    bool mouse;
    int finger;
    float offset; // pixels from where the finger went down
    // Where each dancer ends: -6 and 6 are the limits apart, -2 and 2 the limits together, and -3
    // and 3 mean they never moved.
    float left, right;
    bool started;
};
void PrintTo(const HoldCase& c, std::ostream* os) {
    *os << c.name;
}

class SwipeHold : public DanceFixture, public ::testing::WithParamInterface<HoldCase> {};

// Two seconds of holding: long enough to reach either limit at 10 units per second.
TEST_P(SwipeHold, MovesTheDancersByTheSideOfTheStartOnceClearOfTheDeadZone) {
    const HoldCase& c = GetParam();
    StartDance();
    const Vector2 down{500, 700}, held{500 + c.offset, 700};
    if (c.mouse) {
        input.PressMouse(0, down);
    } else {
        input.BeginTouch(c.finger, down);
    }
    tw.Step();
    if (c.mouse)
        input.MoveMouse(held);
    else
        input.MoveTouch(c.finger, held);
    tw.Step();
    if (c.started) {
        // One frame of 0.02 s at 10 units per second moves each dancer 0.2, so the gap of 6
        // becomes 6.4 going apart or 5.6 closing.
        EXPECT_NEAR(std::abs(LeftX() - RightX()), c.left < -3 ? 6.4f : 5.6f, 1e-4f)
            << "moves from the first held frame";
    }
    tw.StepSeconds(2);
    EXPECT_FLOAT_EQ(LeftX(), c.left);
    EXPECT_FLOAT_EQ(RightX(), c.right);
    EXPECT_EQ(PlayerInput(), c.started);
}

// The dead zone includes its edge: 20 pixels still does nothing, while 25 starts the input.
INSTANTIATE_TEST_SUITE_P(
    SwipeController, SwipeHold,
    ::testing::Values(HoldCase{"FifteenLeftIsInsideTheDeadZone", false, 0, -15, -3, 3, false},
                      HoldCase{"ExactlyTwentyDoesNotStartTheInput", false, 0, -20, -3, 3, false},
                      HoldCase{"TwentyFiveLeftPushesThemApartToTheLimits", false, 0, -25, -6, 6, true},
                      HoldCase{"TwentyFiveRightDrawsThemTogetherToTheLimits", false, 0, 25, -2, 2, true},
                      HoldCase{"ASecondFingerIsIgnored", false, 1, -60, -3, 3, false},
                      HoldCase{"AMouseDragDrivesThemWithoutATouch", true, 0, 60, -2, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DanceFixture, ASecondFingerDoesNotMoveTheStartPoint) {
    StartDance();
    input.BeginTouch(0, {500, 700});
    tw.Step();
    // Were this finger to take over the start point, 540 would lie left of 900 and push the
    // dancers apart to -6 instead.
    input.BeginTouch(1, {900, 700});
    input.MoveTouch(0, {540, 700});
    tw.StepSeconds(1);
    EXPECT_EQ(Swipe()->_touchStartPoint, 500);
    EXPECT_FLOAT_EQ(LeftX(), -2) << "right of the first finger's start: together";
}

// The direction is the side of the start point, not the way the finger last moved.
TEST_F(DanceFixture, MovingBackTowardTheStartKeepsTheDirection) {
    StartDance();
    input.BeginTouch(0, {500, 700});
    tw.Step();
    input.MoveTouch(0, {420, 700});
    // Five frames at 0.2 each bring the left dancer from -3 to about -4, and five more to -5. That
    // stays short of the limit at -6, where the comparison below could no longer show movement.
    tw.Step(5);
    const float left = LeftX();
    input.MoveTouch(0, {460, 700});
    tw.Step(5);
    EXPECT_LT(LeftX(), left) << "still left of the start: still apart";
}

TEST_F(DanceFixture, ATouchThatBeginsAndEndsInOneFrameOnlySetsTheStartPoint) {
    StartDance();
    int downs = 0, helds = 0, ups = 0;
    auto& g = engine::TouchGestureDetector::Instance();
    auto* listener = engine::GameObject::Create("Listener")->AddComponent<Listener>();
    g.touchDown.Add(*listener, [&](const engine::Touch&) { ++downs; });
    g.touchHeld.Add(*listener, [&](const engine::Touch&) { ++helds; });
    g.touchUp.Add(*listener, [&](const engine::Touch&) { ++ups; });

    input.BeginTouch(0, {300, 700});
    // Ending the touch before any frame runs leaves no frame in which it is held, and it is
    // holding that moves the dancers and starts the input.
    input.EndTouch(0);
    tw.Step(3);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(helds, 0);
    EXPECT_EQ(Swipe()->_touchStartPoint, 300);
    EXPECT_FLOAT_EQ(LeftX(), -3);
    EXPECT_FALSE(PlayerInput());

    // The next touch starts from where it lands, not from the tap before.
    input.BeginTouch(0, {600, 700});
    tw.Step();
    input.MoveTouch(0, {560, 700});
    tw.StepSeconds(1);
    EXPECT_FLOAT_EQ(LeftX(), -6) << "left of 600 is apart, though right of the tap";
}

TEST_F(DanceFixture, TheFirstInputHidesTheHintsAndStartsTheDrift) {
    StartDance();
    UIManager* hud = Hud();
    hud->handPointerMovementswipe = engine::GameObject::Create("SwipeHint");
    hud->levelProgressHolder = engine::GameObject::Create("Progress");
    auto* swipe = Swipe();
    // Off the target x of 0, so that the sideways easing has a distance to cover once the drift
    // starts.
    swipe->transform().SetPosition({2, 0, 0});
    tw.StepSeconds(1);
    EXPECT_EQ(swipe->transform().position(), (engine::Vector3{2, 0, 0})) << "nothing drifts before the input";

    input.BeginTouch(0, {500, 700});
    tw.Step();
    input.MoveTouch(0, {540, 700});
    tw.Step();
    EXPECT_FALSE(hud->handPointerMovementswipe->activeSelf());
    EXPECT_FALSE(hud->levelProgressHolder->activeSelf());
    EXPECT_EQ(engine::FindObjectOfType<CameraFollow>()->dampMultiplier, 3);

    const engine::Vector3 from = swipe->transform().position();
    tw.StepSeconds(1);
    const engine::Vector3 to = swipe->transform().position();
    EXPECT_NEAR(to.z - from.z, 8.06f, 0.05f) << "1.3 ahead, closed at 6.2 per second";
    EXPECT_LT(std::abs(to.x), 0.01f) << "eased sideways onto the target x of 0";

    // Beyond the edge of the course on purpose: the controller pulls the target itself back to
    // 4.4, and the couple then eases to that.
    swipe->_characterTargetPosX = 10;
    swipe->_moveForwardSpeedDivider = 0;
    tw.StepSeconds(2);
    EXPECT_FLOAT_EQ(swipe->_characterTargetPosX, 4.4f);
    EXPECT_TRUE(std::isfinite(swipe->transform().position().z)) << "a divider of 0 keeps the last speed";
    EXPECT_NEAR(swipe->transform().position().x, 4.4f, 0.01f);

    engine::FindObjectOfType<GameManager>()->SetGameState(GameType::GameState::PREPARE);
    const engine::Vector3 held = swipe->transform().position();
    tw.StepSeconds(1);
    EXPECT_EQ(swipe->transform().position(), held) << "only the GAME state drifts";
}

TEST_F(DanceFixture, TheCoupleCrossingTheFinishLineCompletesTheLevel) {
    StartDance();
    input.BeginTouch(0, {500, 700});
    tw.Step();
    input.MoveTouch(0, {540, 700});
    // Two seconds cover about 16 units. The couple's box and the line's trigger are each 1 deep,
    // so they meet near z = 19, after roughly 2.4 s.
    tw.StepSeconds(2);
    EXPECT_FALSE(GameManager::levelFinished);
    tw.StepSeconds(1);
    EXPECT_TRUE(GameManager::levelFinished) << "20 units at 8.06 per second";
    EXPECT_FALSE(tw.Find("Finish")) << "the line goes once crossed";
    const float stopped = Swipe()->transform().position().z;
    EXPECT_LT(stopped, 20.5f) << "on the line";
    // Wider than the allowed 8, so a meter still running would drop within the next 3 s; an
    // unchanged score shows it has stopped.
    Spread(12);
    const float meter = Meter()->CurrentRelationshipScore();
    tw.StepSeconds(3);
    EXPECT_EQ(Count("LevelCompleted"), 1);
    EXPECT_EQ(Swipe()->transform().position().z, stopped) << "the couple stays on the line";
    EXPECT_EQ(Meter()->CurrentRelationshipScore(), meter) << "the meter ends where the dance did";
}

struct FinishCase {
    const char* name;
    float score;
    bool won;
};
void PrintTo(const FinishCase& c, std::ostream* os) {
    *os << c.name;
}

class DanceFinish : public DanceFixture, public ::testing::WithParamInterface<FinishCase> {};

// The line fires its own event (a win, sound 72) unless the heart is empty on it: then the failing
// event it names (sound 73).
TEST_P(DanceFinish, TheHeartOnTheLineDecidesTheDance) {
    const FinishCase& c = GetParam();
    StartDance();
    engine::GameObject* line = tw.Find("Finish");
    // The sound sits on the same object as the line's own event, and 73 on the failing one, so the
    // recorded id tells which of the two fired.
    line->AddComponent<PlaySound>()->soundInd = 72;
    engine::GameObject* lost = engine::GameObject::Create("Lost");
    auto* fail = lost->AddComponent<EventingScript>();
    fail->eventing.endStageAI = true;
    lost->AddComponent<PlaySound>()->soundInd = 73;
    line->GetComponent<DanceFinishLine>()->failEvent = fail;
    // The meter stands where the test puts it.
    Meter()->SetEnabled(false);
    // Left running, the meter would gain 5 every 0.5 s while the dancers are held together; the
    // ride of about 2.4 s would lift a score of 0 to 20 and turn the loss into a win.
    Meter()->SetCurrentRelationshipScore(c.score);
    ClearSounds();

    input.BeginTouch(0, {500, 700});
    tw.Step();
    input.MoveTouch(0, {540, 700});
    tw.StepSeconds(6);
    ASSERT_TRUE(GameManager::levelFinished);
    EXPECT_EQ(Count("LevelCompleted"), c.won ? 1 : 0);
    EXPECT_EQ(Count("GameOver(1)"), c.won ? 0 : 1);
    EXPECT_EQ(SoundIds(), (std::vector<int>{c.won ? 72 : 73}));
}

// The case of -30 is there because the score is not floored: a line that tested for exactly 0
// would call it a win.
INSTANTIATE_TEST_SUITE_P(DanceFinishLine, DanceFinish,
                         ::testing::Values(FinishCase{"AnyHeartLeftWins", 5, true},
                                           FinishCase{"AnEmptyHeartLoses", 0, false},
                                           FinishCase{"ADrainedPastEmptyHeartLoses", -30, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DanceFixture, TheCameraRidesBehindTheCoupleToTheFinish) {
    StartDance();
    CameraFollow* rig = engine::FindObjectOfType<CameraFollow>();
    engine::Transform& cam = rig->_camera->transform();
    // Worked out anew at each call, as the couple moves; the offset is the still pose's own place
    // under the couple.
    auto behindTheCouple = [&] { return Swipe()->transform().position() + engine::Vector3(0, 5, -12); };
    tw.StepSeconds(2);
    EXPECT_LT(engine::Vector3::Distance(cam.position(), behindTheCouple()), 0.05f)
        << "flown to the still pose";
    EXPECT_LT(engine::Quaternion::Angle(cam.rotation(), engine::Quaternion::Euler(15, 0, 0)), 0.5f);
    EXPECT_NEAR(rig->_camera->fieldOfView, 50, 0.5f);

    input.BeginTouch(0, {500, 700});
    tw.Step();
    input.MoveTouch(0, {540, 700});
    // Four rounds of 0.5 s carry the couple about 16 units, past the 15 checked at the end and
    // short of the finish line.
    for (int i = 0; i < 4 && !GameManager::levelFinished; ++i) {
        tw.StepSeconds(0.5);
        // Drifting at 8 per second, the rig trails by what one frame of its damping leaves.
        EXPECT_LT(engine::Vector3::Distance(cam.position(), behindTheCouple()), 1.0f) << "at " << i;
    }
    EXPECT_GT(Swipe()->transform().position().z, 15);
}

} // namespace
} // namespace game::test
