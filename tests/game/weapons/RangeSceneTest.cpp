#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSimulator.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "game/GameTypes.h"
#include "game/weapons/TweAimMarker.h"
#include "game/weapons/TweCameraControl.h"
#include "game/weapons/TweEnemyStatConrol.h"
#include "game/weapons/TweMouseAim.h"
#include "game/weapons/TwePlayerCombat.h"
#include "game/weapons/TweTargetCounter.h"

namespace game::test {

using namespace engine;

// The shipped shooting range on the portrait phone screen, after its first frame.
struct RangeScene : ::testing::Test {
    engine::test::TestWorld tw;

    RangeScene() {
        RegisterGameTypes();
        tw.UseContent(std::filesystem::path(ZUNO_SOURCE_DIR) / "content");
        Screen::SetResolution(1080, 1920);
        EXPECT_TRUE(tw.LoadScene("Range"));
        tw.Step();
    }

    std::vector<TweEnemyStatConrol*> Standing() const {
        std::vector<TweEnemyStatConrol*> out;
        for (auto* t : FindObjectsOfType<TweEnemyStatConrol>())
            if (!t->gameObject().destroyRequested()) out.push_back(t);
        return out;
    }
    std::string Text(const char* label) const {
        const GameObject* go = tw.Find(label);
        const Label* l = go ? go->GetComponent<Label>() : nullptr;
        return l ? l->text : "<no label " + std::string(label) + ">";
    }
};

// Wherever the pointer leans the camera, every target's whole box is on the screen and none sits
// under a HUD panel, the aim marker aside.
TEST_F(RangeScene, EveryTargetIsOnThePortraitScreenAndClearOfTheHud) {
    const auto targets = Standing();
    ASSERT_EQ(targets.size(), 5u);
    Camera* camera = Camera::main();
    auto* lean = tw.Find<TweCameraControl>();
    ASSERT_TRUE(camera && lean);
    ASSERT_EQ(&lean->gameObject(), &camera->gameObject()) << "the leaning camera is the one drawn with";

    std::vector<Rect> panels;
    const GameObject* marker = &tw.Find<TweAimMarker>()->gameObject();
    for (auto* g : FindObjectsOfType<Graphic>()) {
        const Transform* t = &g->transform();
        while (t && &t->gameObject() != marker) t = t->parent();
        if (const auto* rect = g->GetComponent<UIRect>(); rect && !t) panels.push_back(rect->ScreenRect());
    }
    ASSERT_GE(panels.size(), 3u) << "the menu button, the counter and the hint";

    const float s = lean->cameraStretch;
    for (const Vector3 offset :
         {Vector3(0, 0, 0), Vector3(-s, 0, -s), Vector3(-s, 0, s), Vector3(s, 0, -s), Vector3(s, 0, s)}) {
        camera->transform().SetLocalPosition(lean->originalLocation + offset);
        for (const auto* target : targets) {
            const Transform& box = target->transform();
            for (float x : {-0.5f, 0.5f})
                for (float y : {-0.5f, 0.5f})
                    for (float z : {-0.5f, 0.5f}) {
                        const Vector3 v = camera->WorldToViewportPoint(box.TransformPoint({x, y, z}));
                        EXPECT_TRUE(v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1)
                            << target->name() << "'s corner shows at " << v.x << ", " << v.y
                            << " with the camera leant by " << offset.x << ", " << offset.z;
                    }
            const Vector3 centre = camera->WorldToScreenPoint(box.position());
            for (const Rect& panel : panels)
                EXPECT_FALSE(panel.Contains({centre.x, centre.y})) << target->name() << " is under the HUD";
        }
    }
}

// The counter counts the targets down as they break, not as they are merely hurt, reads 0 once the
// last one goes, and the hint then says the range is clear.
TEST_F(RangeScene, TheCounterCountsTheTargetsDownToZero) {
    EXPECT_EQ(Text("TargetsLeft"), "TARGETS LEFT 5");
    EXPECT_NE(Text("ShootHint").find("Tap or click to shoot"), std::string::npos) << Text("ShootHint");
    auto targets = Standing();
    ASSERT_EQ(targets.size(), 5u);
    targets[0]->Hit(targets[0]->enemyHP - 1);
    tw.Step();
    EXPECT_EQ(Text("TargetsLeft"), "TARGETS LEFT 5") << "a hurt target still stands";

    for (size_t broken = 1; broken <= targets.size(); ++broken) {
        targets[broken - 1]->Hit(targets[broken - 1]->enemyHP);
        tw.Step();
        EXPECT_EQ(Text("TargetsLeft"), "TARGETS LEFT " + std::to_string(targets.size() - broken));
    }
    EXPECT_EQ(tw.Find<TweTargetCounter>()->targetsLeft, 0);
    EXPECT_NE(Text("ShootHint").find("RANGE CLEAR"), std::string::npos) << Text("ShootHint");
}

// As a player plays it, with the mouse or with a finger: pointing at the nearest target and
// holding fire breaks it, and the counter goes down by one.
struct PointerCase {
    const char* name;
    void (*press)(InputSimulator&, Vector2 at);
};
void PrintTo(const PointerCase& c, std::ostream* os) {
    *os << c.name;
}

struct RangeShot : RangeScene, ::testing::WithParamInterface<PointerCase> {};

TEST_P(RangeShot, PointingAtATargetAndHoldingFireBreaksIt) {
    const TweEnemyStatConrol* nearest = nullptr;
    for (auto* t : Standing())
        if (!nearest || t->transform().position().z < nearest->transform().position().z) nearest = t;
    ASSERT_NE(nearest, nullptr);
    const std::string name = nearest->name();
    const Vector3 at = Camera::main()->WorldToScreenPoint(nearest->transform().position());
    InputSimulator input(tw.world());
    GetParam().press(input, {at.x, at.y});
    for (int frame = 0; frame < 600 && tw.Find(name); ++frame) tw.Step();
    EXPECT_EQ(tw.Find(name), nullptr) << name << " still stands";
    EXPECT_EQ(Text("TargetsLeft"), "TARGETS LEFT 4");
}

INSTANTIATE_TEST_SUITE_P(Pointers, RangeShot,
                         ::testing::Values(PointerCase{"Mouse",
                                                       [](InputSimulator& in, Vector2 at) {
                                                           in.MoveMouse(at);
                                                           in.PressButton("Fire1");
                                                       }},
                                           PointerCase{"Finger", [](InputSimulator& in,
                                                                    Vector2 at) { in.BeginTouch(0, at); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// A press on the HUD's MENU button is the button's: the shooter holds fire, with the mouse as with
// a finger.
TEST_F(RangeScene, APressOnTheMenuButtonFiresNoShot) {
    const auto* combat = tw.Find<TwePlayerCombat>();
    const auto* menu = tw.Find("MenuButton");
    ASSERT_TRUE(combat && menu);
    const Vector2 at = menu->GetComponent<UIRect>()->ScreenRect().center();
    InputSimulator input(tw.world());
    input.PressMouse(0, at);
    tw.Step(3);
    EXPECT_FALSE(combat->isFiring);
    EXPECT_EQ(combat->shotTimer, 0) << "no shot went off for the mouse";
    // Held on, the mouse stays the button's; a finger that lands there too is the button's as well.
    input.BeginTouch(0, at);
    tw.Step(3);
    EXPECT_EQ(combat->shotTimer, 0) << "no shot went off for the finger";
}

// A lifted finger leaves the aim where it was: the mouse of a phone never moves, and the shooter
// must not turn back to where it started.
TEST_F(RangeScene, ALiftedFingerLeavesTheAimWhereItWas) {
    const auto* aim = tw.Find<TweMouseAim>();
    const auto* marker = tw.Find<TweAimMarker>()->GetComponent<UIRect>();
    ASSERT_TRUE(aim && marker);
    InputSimulator input(tw.world());
    input.BeginTouch(0, {Screen::width() * 0.9f, Screen::height() * 0.4f});
    tw.StepSeconds(0.5);
    input.EndTouch(0);
    tw.Step();
    const Vector3 facing = aim->transform().forward();
    const Vector2 shown = marker->anchorMin;
    EXPECT_GT(facing.x, 0.5f) << "turned toward the right of the screen";
    EXPECT_NEAR(shown.x, 0.9f, 1e-3f);
    tw.StepSeconds(0.5);
    EXPECT_NEAR(Vector3::Dot(aim->transform().forward(), facing), 1, 1e-4f);
    EXPECT_EQ(marker->anchorMin, shown);
}

} // namespace game::test
