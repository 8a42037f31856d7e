#include "tests/game/player/PlayerFixture.h"

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraFollow.h"
#include "game/level/CamSetup.h"

namespace game::test {
namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// The player's level with the camera rig; the stage's own setup puts the camera 3 above and 6
// behind the player (at 0, 1.5, 0), pitched 15 degrees, at a field of view of 60.
struct CameraRig : PlayerFixture {
    engine::Camera& Cam() { return *Camera()._camera; }
    Vector3 CamPosition() { return Cam().transform().position(); }
    Transform& PlayerRoot() { return Player()->transform(); }

    // A setup that settles the rig within a second.
    static std::shared_ptr<CamSetup> Quick(float height, float distance) {
        auto s = std::make_shared<CamSetup>();
        s->camDamp = 10;
        s->camHeight = height;
        s->camDistance = distance;
        return s;
    }
};

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-2f) {
    if (Vector3::Distance(actual, expected) < tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "at (" << actual.x << ", " << actual.y << ", " << actual.z << "), not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

struct OrbitCase {
    const char* name;
    float yaw, xOffset;
    bool changeFov;
    float expectedFov;
};
void PrintTo(const OrbitCase& c, std::ostream* os) {
    *os << c.name;
}

class CameraOrbit : public CameraRig, public ::testing::WithParamInterface<OrbitCase> {};

// The camera settles camHeight above and camDistance behind the player in the frame of the
// orbit's yaw, turned by its own rotation; without changeNormalCamFOV the view keeps what it shows.
TEST_P(CameraOrbit, SettlesBehindAndAboveThePlayer) {
    const OrbitCase& c = GetParam();
    ASSERT_TRUE(Start());
    tw.StepSeconds(3);
    ASSERT_NEAR(Cam().fieldOfView, 60, 0.1f) << "the stage's view";

    auto s = Quick(2, 4);
    s->camOrbitRotation = c.yaw;
    s->camXOffset = c.xOffset;
    s->camRotationX = 10;
    s->camRotationY = c.yaw;
    s->changeNormalCamFOV = c.changeFov;
    s->normalCamFOV = 40;
    Camera().SetCamControlValues(s);
    MovePlayer({3, 1.5f, 2}, 100);

    const Vector3 pivot = Vector3(3 + c.xOffset, 1.5f, 2);
    EXPECT_TRUE(Near(CamPosition(), pivot + Quaternion::Euler(0, c.yaw, 0) * Vector3(0, 2, -4)));
    EXPECT_LT(Quaternion::Angle(Cam().transform().rotation(), Quaternion::Euler(10, c.yaw, 0)), 0.01f);
    EXPECT_NEAR(Cam().fieldOfView, c.expectedFov, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(CameraRig, CameraOrbit,
                         ::testing::Values(OrbitCase{"Behind", 0, 0, true, 40},
                                           OrbitCase{"FromTheSideWithAnOffset", 90, 1.5f, true, 40},
                                           OrbitCase{"KeepsTheView", 0, 0, false, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

// A setup arriving from a trigger, after the rig's own fixed step, is drawn in that same frame: the
// holder stands at the turned orbit at once, so a cut shows no frame of the new angle from the old
// place.
TEST_F(CameraRig, ASetupMovesTheHolderToTheTurnedOrbitAtOnce) {
    ASSERT_TRUE(Start());
    tw.StepSeconds(2);
    auto s = Quick(2, 4);
    s->camOrbitRotation = 180;
    Camera().SetCamControlValues(s);
    const Vector3 behind = PlayerRoot().position() + Quaternion::Euler(0, 180, 0) * Vector3(0, 2, -4);
    EXPECT_TRUE(Near(Camera()._camHolderTransform->position(), behind));
}

// Applying the setup puts the pivot at x = 0; from then on it keeps its own x plus the offset,
// whatever the player's x.
TEST_F(CameraRig, DontMoveXHoldsThePivotAndAddsTheOffsetEveryFrame) {
    ASSERT_TRUE(Start());
    MovePlayer({3, 1.5f, 0});
    auto s = Quick(2, 4);
    s->dontMoveX = true;
    Camera().SetCamControlValues(s);
    EXPECT_FLOAT_EQ(Camera()._camOrbit->position().x, 0);
    MovePlayer({5, 1.5f, 0}, 60);
    EXPECT_FLOAT_EQ(Camera()._camOrbit->position().x, 0);
    EXPECT_TRUE(Near(CamPosition(), {0, 3.5f, -4}));

    s->camXOffset = 0.01f;
    tw.Step(50);
    EXPECT_NEAR(Camera()._camOrbit->position().x, 0.5f, 1e-4f);
}

// A setup with a still camera changes only the damping, the pose the rig flies to and the field of
// view; height, distance, orbit yaw and the camera's own pitch stay as the setup before left them.
TEST_F(CameraRig, AStillCameraChangesOnlyDampingPoseAndView) {
    Build(
        "",
        R"({"id": "still", "name": "StillCam", "transform": {"position": [5, 4, -5], "rotation": [0, -30, 0]}})");
    ASSERT_TRUE(Start());
    Transform* still = &Obj("StillCam")->transform();
    auto s = std::make_shared<CamSetup>();
    s->stillCam = still;
    s->stillCamFOV = 35;
    s->camDamp = 8;
    s->camHeight = 20;
    s->camDistance = 1;
    s->camOrbitRotation = 90;
    s->camRotationX = 60;
    Camera().SetCamControlValues(s);
    tw.StepSeconds(3);

    EXPECT_TRUE(Near(CamPosition(), still->position()));
    EXPECT_NEAR(Cam().fieldOfView, 35, 0.1f);
    EXPECT_LT(
        Quaternion::Angle(Cam().transform().rotation(), still->rotation() * Quaternion::Euler(15, 0, 0)),
        0.1f)
        << "the still pose turns the camera, which keeps its own pitch";
    EXPECT_FLOAT_EQ(Camera()._dampT, 8);
    EXPECT_FLOAT_EQ(Camera()._heightOffsetS, 3);
    EXPECT_FLOAT_EQ(Camera()._distanceToTargetS, 6);
    EXPECT_LT(Quaternion::Angle(Camera()._camOrbit->rotation(), Quaternion::identity()), 0.01f);

    Camera().SetCamControlValues(Quick(3, 6));
    tw.StepSeconds(2);
    EXPECT_TRUE(Near(CamPosition(), {0, 4.5f, -6}))
        << "back behind the player, not off by the still camera's offset";
    EXPECT_NEAR(Cam().fieldOfView, 35, 0.1f) << "keeping the view the still camera left";
}

// Puts the player where the camera sees it at this viewport x (and half height), 6 in front.
void PlaceAtViewportX(CameraRig& f, float vx) {
    Vector3 p = f.Cam().ViewportToWorldPoint({vx, 0.5f, 6});
    f.PlayerRoot().SetPosition(p);
}

// The player's x nudged until the camera sees it at the left edge of the window or just outside.
Vector3 LeftEdge(CameraRig& f, bool inside) {
    PlaceAtViewportX(f, 0.05f);
    Vector3 p = f.PlayerRoot().position();
    const Vector3 right = f.Cam().transform().right();
    auto vx = [&](Vector3 q) { return f.Cam().WorldToViewportPoint(q).x; };
    while (vx(p) < 0.05f) p += right * 1e-6f;
    while (vx(p) >= 0.05f) p -= right * 1e-6f;
    return inside ? p + right * 1e-6f : p;
}

// The window arms only once the player has been inside it after the first second, edges included;
// from then on the player is pushed back at the sides the setup bounds, and elsewhere only written
// back where it stands.
TEST_F(CameraRig, TheScreenWindowArmsOnlyOnceThePlayerWasInside) {
    ASSERT_TRUE(Start());
    auto s = Quick(3, 6);
    s->dontMoveX = true;
    s->LeftBound = true;
    Camera().SetCamControlValues(s);
    MovePlayer({-20, 1.5f, 0}, 75);
    EXPECT_TRUE(Camera().start);
    EXPECT_FALSE(Camera().keepPlayerInView);
    EXPECT_EQ(PlayerRoot().position(), Vector3(-20, 1.5f, 0)) << "a player outside is not pulled in";

    PlayerRoot().SetPosition(LeftEdge(*this, false));
    Camera().CheckPlayerInView();
    EXPECT_LT(Camera()._playerViewPoint.x, 0.05f);
    EXPECT_FALSE(Camera().keepPlayerInView);
    PlayerRoot().SetPosition(LeftEdge(*this, true));
    Camera().CheckPlayerInView();
    EXPECT_NEAR(Camera()._playerViewPoint.x, 0.05f, 1e-6f);
    EXPECT_TRUE(Camera().keepPlayerInView) << "the edge is inside";

    struct Case {
        bool bound;
        float vxAfter;
    };
    for (Case c : {Case{true, 0.05f}, Case{false, 0.02f}}) {
        s->LeftBound = c.bound;
        PlaceAtViewportX(*this, 0.02f);
        Camera().CheckPlayerInView();
        EXPECT_NEAR(Cam().WorldToViewportPoint(PlayerRoot().position()).x, c.vxAfter, 1e-4f) << c.bound;
    }
}

struct FirstPersonCase {
    const char* name;
    bool dead;
};
void PrintTo(const FirstPersonCase& c, std::ostream* os) {
    *os << c.name;
}

class CameraFirstPerson : public CameraRig, public ::testing::WithParamInterface<FirstPersonCase> {};

// In first person the rig looks at the player's look-at point, and at its root once it is dead;
// the view leans toward 70 while it lives and 50 once dead, against the normal view of 60.
TEST_P(CameraFirstPerson, LooksAtThePlayerAndLeansTheView) {
    const FirstPersonCase& c = GetParam();
    ASSERT_TRUE(Start());
    Player()->fpsMode = true;
    Player()->_death = c.dead;
    tw.StepSeconds(6);
    const Vector3 looked = c.dead ? PlayerRoot().position() : Player()->_lookatPoint->position();
    const Transform& holder = Camera().transform();
    EXPECT_GT(Vector3::Dot(holder.forward(), (looked - holder.position()).normalized()), 0.9999f);
    EXPECT_FLOAT_EQ(Camera()._fieldOfView, c.dead ? 50 : 70);
    if (c.dead)
        EXPECT_LT(Cam().fieldOfView, 59);
    else
        EXPECT_GT(Cam().fieldOfView, 61);
}

INSTANTIATE_TEST_SUITE_P(CameraRig, CameraFirstPerson,
                         ::testing::Values(FirstPersonCase{"Alive", false}, FirstPersonCase{"Dead", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Until the rig has settled (a second after it was bound), first person holds the camera 5 behind
// the follow node; afterwards it closes in.
TEST_F(CameraRig, FirstPersonStartsFiveBehindTheFollowNode) {
    ASSERT_TRUE(Start());
    Player()->fpsMode = true;
    for (int frame = 0; frame < 20; ++frame) {
        tw.Step();
        const float gap = Vector3::Distance(CamPosition(), Camera()._camFollowTransform->position());
        ASSERT_GT(gap, 4.8f) << frame;
        ASSERT_LE(gap, 5.0f) << frame;
    }
    tw.StepSeconds(5);
    EXPECT_LT(Vector3::Distance(CamPosition(), Camera()._camFollowTransform->position()), 0.5f);
}

TEST_F(CameraRig, RainRidesWithTheFollowNode) {
    Build("", R"({"name": "Rain", "transform": {"rotation": [10, 0, 0]}})");
    GameManager* gm = Start();
    ASSERT_TRUE(gm);
    auto s = Quick(3, 6);
    s->rainOffset = {0, 5, 2};
    s->rainRotation = 40;
    Camera().SetCamControlValues(s);
    gm->rain = &Obj("Rain")->transform();
    tw.Step();
    const Transform& follow = *Camera()._camFollowTransform;
    EXPECT_TRUE(Near(gm->rain->position(), follow.position() + follow.rotation() * Vector3(0, 5, 2), 1e-4f));
    EXPECT_NEAR(gm->rain->eulerAngles().x, 10, 1e-3f);
    EXPECT_NEAR(gm->rain->eulerAngles().y, 40, 1e-3f);
}

struct BrokenCase {
    const char* name;
    const char* rig;
    const char* error;
};
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenCameraRig : public CameraRig, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenCameraRig, IsReportedAndLeftAlone) {
    const BrokenCase& c = GetParam();
    tw.WriteContent("Scenes/Level.json", std::string(R"({"objects": [
        {"name": "GameManager", "components": [{"type": "GameManager"}]},
        {"name": "Sound", "components": [{"type": "MakeNoiseZuno"}, {"type": "GiveMeTheMusic"}, {"type": "PlayerVoice"}]},
        )") + c.rig + "]}");
    ASSERT_TRUE(StartLevel());
    EXPECT_EQ(Logged(c.error), 1) << tw.log().Text();
    tw.StepSeconds(2);
    EXPECT_FALSE(Camera()._player);
    EXPECT_EQ(tw.log().Count(engine::LogLevel::Error), 1) << tw.log().Text();
}

INSTANTIATE_TEST_SUITE_P(
    CameraRig, BrokenCameraRig,
    ::testing::Values(
        BrokenCase{
            "NoOrbit",
            R"({"name": "Rig", "components": [{"type": "CameraFollow"}], "children": [
                       {"name": "In", "children": [{"name": "Follow", "children": [{"name": "Smooth", "components": [{"type": "Camera"}]}]}]},
                       {"name": "LookAt"}]})",
            "The camera rig 'Rig' has no orbit pivot (child 2): the camera does not follow the player"},
        BrokenCase{"NoCamera", R"({"name": "Rig", "components": [{"type": "CameraFollow"}], "children": [
                       {"name": "In", "children": [{"name": "Follow", "children": [{"name": "Smooth"}]}]},
                       {"name": "LookAt"}, {"name": "Orbit", "children": [{"name": "Offset"}]}]})",
                   "The camera rig 'Rig' has no camera: the camera does not follow the player"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace game::test
