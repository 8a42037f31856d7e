/*
 * Checks the camera's conversions between world, viewport and screen, the rays it casts, and which
 * camera is chosen as main or as the view. Cameras are made in the fixture's test world, and
 * Screen supplies the size that the aspect and pixel positions depend on. Viewport points run from
 * 0 to 1 across the picture, with the depth along the view in z.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {

// The tolerance bounds the distance between the points, not each coordinate on its own.
void ExpectNear(Vector3 a, Vector3 b, float tolerance, const std::string& what) {
    EXPECT_LT(Vector3::Distance(a, b), tolerance) << what << ": (" << a.x << ", " << a.y << ", " << a.z
                                                  << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

struct CameraFixture : ::testing::Test {
    test::TestWorld tw;
    // Tagged as a main camera unless the test gives another tag.
    Camera* Make(const char* name, const char* tag = "MainCamera") {
        GameObject* go = GameObject::Create(name);
        go->tag = tag;
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraFixture, WorldToViewportToWorldRoundTrips) {
    Camera* cam = Make("Cam");
    cam->transform().SetPosition({2, 5, -10});
    cam->transform().SetEulerAngles({25, -40, 5});
    const Vector3 points[] = {{0, 0, 0}, {3, -2, 7}, {-20, 4, 30}, {0.5f, 9, -1}, {100, 50, 200}};
    struct View {
        float fov;
        bool ortho;
    };
    for (View v : {View{60, false}, View{30, false}, View{90, false}, View{120, false}, View{60, true}}) {
        cam->fieldOfView = v.fov;
        cam->orthographic = v.ortho;
        for (Vector3 p : points) {
            Vector3 vp = cam->WorldToViewportPoint(p);
            // In perspective, a point level with the camera or behind it has no usable place in
            // the picture to come back from. An orthographic view has no such limit, so its points
            // are all tried.
            if (!v.ortho && vp.z <= 0) continue;
            // Rounding error grows with the coordinates: the origin gets 0.0001, while (100, 50,
            // 200), about 229 away from it, gets about 0.023.
            float tol = 1e-4f * (1 + p.magnitude());
            ExpectNear(cam->ViewportToWorldPoint(vp), p, tol, "viewport, fov " + std::to_string(v.fov));
            ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p, tol, "screen");
        }
    }
}

TEST_F(CameraFixture, ViewportEdgesFollowTheFieldOfViewAndAspect) {
    Screen::SetResolution(1000, 500);
    Camera* cam = Make("Cam");
    cam->fieldOfView = 90;
    EXPECT_FLOAT_EQ(cam->aspect(), 2);
    // At depth 4 a 90-degree view spans 4 up and 8 sideways.
    ExpectNear(cam->WorldToViewportPoint({0, 0, 4}), {0.5f, 0.5f, 4}, 1e-5f, "centre");
    ExpectNear(cam->WorldToViewportPoint({8, 4, 4}), {1, 1, 4}, 1e-5f, "top right");
    // Pixel (0, 0) is the bottom left. The tolerance is looser than for the viewport because
    // pixels run to 1000 rather than 1.
    ExpectNear(cam->WorldToScreenPoint({-8, -4, 4}), {0, 0, 4}, 1e-3f, "bottom left pixel");
    // A quarter turn takes the view from +z to +x, so a point 4 along x is now at the centre, at
    // depth 4.
    cam->transform().SetEulerAngles({0, 90, 0});
    ExpectNear(cam->WorldToViewportPoint({4, 0, 0}), {0.5f, 0.5f, 4}, 1e-5f, "turned to +x");
    // Sizes below 1 are raised to 1, which keeps the aspect from dividing by zero.
    Screen::SetResolution(0, -3);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_TRUE(std::isfinite(cam->aspect()));
}

TEST_F(CameraFixture, AScreenRayThroughTheCentreRunsAlongTheView) {
    Camera* cam = Make("Cam");
    cam->transform().SetPosition({1, 2, 3});
    cam->transform().SetEulerAngles({30, 45, 0});
    Vector3 forward = cam->transform().forward();
    // The middle comes from the current screen size, so the test does not depend on a particular
    // resolution.
    Ray centre = cam->ScreenPointToRay({Screen::width() / 2.0f, Screen::height() / 2.0f, 0});
    ExpectNear(centre.direction, forward, 1e-5f, "direction");
    // The ray starts on the near plane, not at the camera's position.
    ExpectNear(centre.origin, cam->transform().position() + forward * cam->nearClipPlane, 1e-4f, "origin");

    Ray corner = cam->ViewportPointToRay({1, 0, 0});
    Vector3 far = cam->ViewportToWorldPoint({1, 0, 25});
    // Measured from the ray's own origin, because in perspective the line from there to the same
    // corner at depth 25 must follow the ray.
    Vector3 toFar = far - corner.origin;
    ExpectNear(toFar.normalized(), corner.direction, 1e-4f, "a corner ray passes the corner far away");

    cam->orthographic = true;
    ExpectNear(cam->ViewportPointToRay({0.2f, 0.9f, 0}).direction, forward, 1e-5f,
               "orthographic rays are parallel");
}

// The scene and its labels are seen through the main camera, else the first enabled one; game
// code asking for the main camera gets none without the tag.
TEST_F(CameraFixture, MainIsTheFirstEnabledCameraTaggedMainCameraAndTheViewFallsBackToTheFirst) {
    // Asks again at each call, so every check sees the state at that moment.
    auto view = [&] { return RenderWorld::For(tw.world()).viewCamera(); };
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(view(), nullptr);
    Camera* untagged = Make("Untagged", "Untagged");
    EXPECT_EQ(Camera::main(), nullptr) << "the tag decides";
    EXPECT_EQ(view(), untagged) << "the only camera is the view";
    Camera* a = Make("A");
    Camera* b = Make("B");
    EXPECT_EQ(Camera::main(), a);
    EXPECT_EQ(view(), a) << "the tag comes before the order";
    a->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), b);
    // Coming back puts A behind B: the order is that of being enabled, not of being created.
    a->gameObject().SetActive(true);
    EXPECT_EQ(Camera::main(), b) << "the earliest enabled wins";
    // Disabling the component alone is enough to pass the role on, with its object still active.
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), a);
    // This camera has been enabled since before the other two, so the tag alone puts it first.
    untagged->gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::main(), untagged) << "a retag counts at once";
    Destroy(&untagged->gameObject());
    Destroy(&a->gameObject());
    // The destroyed cameras are checked after a step. B remains, but it was disabled above.
    tw.Step();
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(view(), nullptr) << "the one left is disabled";
}

} // namespace
