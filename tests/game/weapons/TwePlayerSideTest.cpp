/*
 * Checks the scripts between the player and the weapons: firing and pool renewal, camera lean and
 * shake, aiming, and walking. Each test attaches one script to a new object, sets its speeds,
 * feeds it through InputSimulator and steps the world before reading the result. Frames last 0.02
 * s, and the expected distances and shot counts are worked out from that.
 */
#include <gtest/gtest.h>

#include "engine/input/InputSimulator.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/weapons/TweCameraControl.h"
#include "game/weapons/TweMouseAim.h"
#include "game/weapons/TwePlayerCombat.h"
#include "game/weapons/TwePlayerMovement.h"
#include "tests/game/weapons/WeaponFixture.h"

namespace game::test {

using namespace engine;

TEST_F(WeaponFixture, HoldingFireShootsAtTheFireRateAndJumpRecreatesThePool) {
    // A shot every 0.1 s is one in five frames. The long lifetime and low speed keep every shot in
    // the air, so the number flying equals the number fired.
    weapon->fireRate = 0.1f;
    weapon->lifetime = 10;
    weapon->initalForwardSpeed = 1;
    auto* combat = GameObject::Create("Player")->AddComponent<TwePlayerCombat>();
    combat->weapon = weapon;
    combat->aimPoint = &gun->transform();
    InputSimulator input(tw.world());
    tw.Step();
    // Making a pool moves poolID on by two, so it goes from 1 to 3 here and to 5 after the jump.
    EXPECT_EQ(weapon->poolID, 3) << "a pooling weapon's pool is made at start";
    EXPECT_EQ(weapon->objectPool.size(), 20u);

    input.PressButton("Fire1");
    tw.Step();
    EXPECT_EQ(Flying().size(), 1u) << "the first shot leaves with the press";
    tw.StepSeconds(0.2);
    EXPECT_EQ(Flying().size(), 3u) << "then one every 0.1 s";
    input.ReleaseButton("Fire1");
    // Long enough for three more shots if the release were ignored.
    tw.StepSeconds(0.3);
    EXPECT_EQ(Flying().size(), 3u);

    input.PressButton("Jump");
    tw.Step();
    EXPECT_EQ(weapon->poolID, 5);
    EXPECT_EQ(Flying().size(), 3u) << "projectiles in flight fly on";
    for (auto* p : Flying()) EXPECT_NE(p->poolID, weapon->poolID) << "and are destroyed when they end";
}

TEST_F(WeaponFixture, TheLeanCameraFollowsThePointerAndKeepsShakesInPlaceWithoutSpeed) {
    Screen::SetResolution(800, 600);
    GameObject* camera = GameObject::Create("Camera");
    camera->transform().SetLocalPosition({0, 10, -5});
    auto* lean = camera->AddComponent<TweCameraControl>();
    lean->cameraStretch = 2;
    InputSimulator input(tw.world());
    // Measured from the centre, x is (800 - 400) / 400 = 1 and y is (150 - 300) / 300 = -0.5.
    // Stretched by 2 this gives 2 and -1, added to x and z of the resting place (0, 10, -5).
    input.MoveMouse({800, 150}); // right edge, halfway down the lower half
    tw.Step();
    EXPECT_EQ(lean->mouseRatio, Vector2(1, -0.5f));
    EXPECT_EQ(lean->cameraLocaiton, Vector3(2, 10, -6));
    EXPECT_EQ(camera->transform().localPosition(), Vector3(0, 10, -5)) << "no speed, no lean";
    // The shake moves the camera within the call, before any step. With no speed nothing draws it
    // back, so it must still be there five frames later.
    lean->ScreenShake(0.5f);
    const Vector3 shaken = camera->transform().localPosition();
    EXPECT_NE(shaken, Vector3(0, 10, -5));
    EXPECT_EQ(shaken.y, 10) << "shakes stay level";
    tw.Step(5);
    EXPECT_EQ(camera->transform().localPosition(), shaken);

    lean->cameraSpeed = 5;
    tw.StepSeconds(3);
    EXPECT_NEAR(Vector3::Distance(camera->transform().localPosition(), {2, 10, -6}), 0, 1e-3f);
}

TEST_F(WeaponFixture, TheAimTurnsLevelTowardTheGroundUnderThePointer) {
    Screen::SetResolution(800, 600);
    // The box is one unit thick and centred at -0.5, so its top lies at y = 0, one unit below the
    // aimer.
    Wall("Ground", "Untagged", {0, -0.5f, 0}, {100, 1, 100});
    GameObject* eye = GameObject::Create("Eye");
    eye->tag = "MainCamera";
    eye->AddComponent<engine::Camera>();
    eye->transform().SetPosition({0, 20, 0});
    eye->transform().SetEulerAngles({90, 0, 0}); // straight down, +z up the screen
    GameObject* player = GameObject::Create("Aimer");
    player->transform().SetPosition({0, 1, 0});
    auto* aim = player->AddComponent<TweMouseAim>();
    aim->lookSpeed = 100;
    InputSimulator input(tw.world());
    input.MoveMouse({700, 300}); // right of the centre: +x
    tw.Step(2);
    // The pointer meets the ground at y = 0, but the point is kept at the aimer's height so that
    // the turn has no tilt.
    EXPECT_NEAR(aim->lookPoint.y, 1, 1e-4f) << "at the aimer's own height";
    EXPECT_GT(aim->lookPoint.x, 1);
    EXPECT_NEAR(aim->lookPoint.z, 0, 1e-3f);
    EXPECT_NEAR(Vector3::Distance(player->transform().forward(), {1, 0, 0}), 0, 1e-3f);

    input.MoveMouse({-5000, -5000}); // off the ground: the last point holds
    const Vector3 last = aim->lookPoint;
    tw.Step();
    EXPECT_EQ(aim->lookPoint, last);
}

TEST_F(WeaponFixture, MovementFollowsTheCameraYawAndSinksAtAConstantSpeed) {
    // The top of this ground is at -10, far enough below the start at 5 that the walker is still
    // sinking when the test ends.
    Wall("Ground", "Untagged", {0, -10.5f, 0}, {100, 1, 100});
    GameObject* camera = GameObject::Create("Camera");
    // The downward pitch of 30 must not shorten the walk: 51 frames of 2 * 0.02 make the full 2.04
    // along x.
    camera->transform().SetEulerAngles({30, 90, 0}); // looking along +x
    GameObject* player = GameObject::Create("Walker");
    player->transform().SetPosition({0, 5, 0});
    player->AddComponent<CharacterController>();
    auto* walk = player->AddComponent<TwePlayerMovement>();
    walk->moveSpeed = 2;
    walk->gravity = 1;
    walk->CameraObject = camera;
    InputSimulator input(tw.world());
    input.SetAxis("Vertical", 1);
    tw.Step();
    tw.StepSeconds(1);
    const Vector3 p = player->transform().position();
    EXPECT_NEAR(p.x, 2.04f, 0.05f) << "forward for the camera is +x";
    EXPECT_NEAR(p.z, 0, 1e-3f);
    EXPECT_LT(p.y, 5);
    // After 51 frames an accumulating fall speed would be near -1; it stays at 1 * 0.02.
    EXPECT_NEAR(walk->moveDirection.y, -0.02f, 1e-4f) << "gravity times the frame time, every frame";
}

} // namespace game::test
