/*
 * Steers the arena player with a virtual stick and checks when steering begins, which way the
 * player moves and what a freeze leaves running. The fixture adds a camera, a hint object and the
 * rig that DragController refers to, then the tests set the two axes and step time. Start must
 * come first in a test, since it fills the drag and hint pointers.
 */
#include <gtest/gtest.h>

#include "engine/input/VirtualInput.h"
#include "game/input/DragController.h"
#include "game/ui/UIManager.h"
#include "tests/game/arena/ArenaFixture.h"

namespace game::test {

using namespace engine;
using ZunoInput::DragController;

// The arena player with its steering rig, a camera looking along world +z, and the HUD's hint.
struct DragFixture : ArenaFixture {
    DragController* drag = nullptr;
    GameObject* hint = nullptr;

    void Start() {
        // The snippets are spliced into the arena's own JSON, which is why the first opens with a
        // comma and the other two end with one. The 3, 3 between them are the health of the player
        // and of the rival.
        StartArena(R"(, {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 8, -16]},
                         "components": [{"type": "Camera"}]},
                        {"name": "Hint"})",
                   3, 3,
                   R"({"type": "ZunoInput.DragController", "fields": {"_playerSetup": {"ref": "#rig"}}},)",
                   R"({"id": "rig", "name": "Rig", "children": [
                        {"name": "Pivot", "children": [{"name": "Helper", "children": [{"name": "Offset"}]}]},
                        {"name": "YZ"}, {"name": "LookAt"}, {"name": "Enemy"}, {"name": "Spare"}, {"name": "Spare"},
                        {"name": "Arrow", "children": [{"name": "ArrowOffset", "transform": {"position": [0, 0, -1]}}]}]},)");
        drag = player->GetComponent<DragController>();
        hint = tw.Find("Hint");
        Hud()->handPointerMovementDrag = hint;
    }
    void Stick(float h, float v) {
        VirtualInput::SetAxis("Horizontal", h);
        VirtualInput::SetAxis("Vertical", v);
    }
    // The axes are set through static calls, so they are put back to zero to keep one test's stick
    // from steering the next.
    ~DragFixture() override { Stick(0, 0); }
};

TEST_F(DragFixture, AStickBelowTheFirstSteerNeverStartsTheInputAndOneAboveDoes) {
    Start();
    const Vector3 start = player->transform().position();
    Stick(0.2f, 0.2f);
    tw.StepSeconds(1);
    // The magnitude is a squared length: 0.2 x 0.2 twice gives 0.08, which is too little to start.
    // The 0.3 used below gives 0.18, which is enough.
    EXPECT_FLOAT_EQ(drag->_magnitude, 0.08f);
    EXPECT_FALSE(gm->_playerInput);
    EXPECT_EQ(player->transform().position(), start);
    EXPECT_TRUE(hint->activeSelf());

    Stick(0.3f, 0.3f);
    tw.StepSeconds(1);
    EXPECT_TRUE(gm->_playerInput);
    EXPECT_FALSE(hint->activeSelf()) << "the hint goes once the player steers";
    Vector3 moved = player->transform().position() - start;
    EXPECT_GT(moved.x, 0.3f);
    EXPECT_GT(moved.z, 0.3f);
}

TEST_F(DragFixture, RightOnTheStickIsWorldRightWhateverThePlayersHeading) {
    Start();
    Stick(1, 0);
    tw.StepSeconds(0.5);
    // The player is turned to face along x. If the stick were read relative to the player, right
    // would now move it along z, and the two checks would fail.
    player->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    player->GetComponent<DragController>()->_playerSetup->SetLocalRotation(Quaternion::identity());
    Vector3 before = player->transform().position();
    tw.Step();
    Vector3 step = player->transform().position() - before;
    EXPECT_GT(step.x, 0.05f);
    EXPECT_NEAR(step.z, 0, 0.01f);

    // Released, it keeps its heading.
    Stick(0, 0);
    // Half a second lets the smoothed input die away before the heading is recorded, so the next
    // half second compares a player truly at rest.
    tw.StepSeconds(0.5);
    Quaternion heading = player->transform().rotation();
    tw.StepSeconds(0.5);
    EXPECT_NEAR(Quaternion::Dot(player->transform().rotation(), heading), 1, 1e-4f);
    EXPECT_NEAR(drag->animatorPos.x, 0, 0.01f) << "the smoothed input eased back to nothing";
}

TEST_F(DragFixture, AFrozenPlayerStandsStillWhileItsBlendFollowsTheStick) {
    Start();
    Stick(1, 0);
    tw.StepSeconds(0.2);
    // Ten seconds keep the thaw well outside the test.
    player->freezeTime = 10;
    player->Freeze();
    Vector3 still = player->transform().position();
    Stick(0, 1);
    tw.StepSeconds(0.5);
    EXPECT_EQ(player->transform().position(), still);
    // The stick swung from right to forward during the freeze. A squared length above 0.9 shows
    // the blend has reached nearly full deflection again.
    EXPECT_GT(drag->animatorPos.x * drag->animatorPos.x + drag->animatorPos.y * drag->animatorPos.y, 0.9f);
}

} // namespace game::test
