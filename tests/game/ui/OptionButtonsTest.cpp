/*
 * Puts a three-button duel HUD, described in inline JSON, through a level start and checks after
 * each change which options can be pressed. The fixture's constructor writes the prefab before a
 * test body runs, so StartLevel() comes up with this HUD. From then on one string of ones and
 * zeros stands for the whole state of buttons and markers. That state is changed first by direct
 * calls on the HUD and last by a click on a path, which travels through the button's onClick entry
 * to the game manager.
 */
#include "tests/game/GameFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/UI.h"
#include "game/ui/UIManager.h"

namespace game::test {
namespace {

// The HUD's three duel options, each with its "selected" marker, pressed by name.
struct OptionButtons : GameFixture {
    OptionButtons() {
        // The "#" references tie the UIManager fields and the click targets to the ids further
        // down. All three markers are named "M", so it is the id that tells them apart. The
        // "argument" of each onClick entry is the zero-based option number, which is why a press
        // on Option3Button has to arrive as 2.
        tw.WriteContent("Resources/ZunoPrefab.json", R"({"name": "ZunoPrefab", "components": [
            {"type": "ZunoPrefab", "fields": {"gameData": {"asset": "Data/GameDatas"}, "gameConfig": {"asset": "Config/GameConfig"}, "gameUI": {"ref": "#ui"}}},
            {"type": "StartOperations", "fields": {"gameData": {"asset": "Data/GameDatas"}, "gameConfig": {"asset": "Config/GameConfig"}}},
            {"type": "VibrationController"}],
            "children": [{"id": "ui", "name": "GameUI", "active": false, "components": [{"type": "UIManager", "fields": {
                "option1Button": {"ref": "#b0"}, "option2Button": {"ref": "#b1"}, "option3Button": {"ref": "#b2"},
                "option1ButtonSelected": {"ref": "#m0"}, "option2ButtonSelected": {"ref": "#m1"}, "option3ButtonSelected": {"ref": "#m2"}}}],
              "children": [
                {"id": "b0", "name": "Option1Button", "components": [{"type": "Button", "fields": {"onClick": [{"target": {"ref": "#ui"}, "component": "UIManager", "method": "ChooseOption", "argument": 0}]}}], "children": [{"id": "m0", "name": "M"}]},
                {"id": "b1", "name": "Option2Button", "components": [{"type": "Button", "fields": {"onClick": [{"target": {"ref": "#ui"}, "component": "UIManager", "method": "ChooseOption", "argument": 1}]}}], "children": [{"id": "m1", "name": "M"}]},
                {"id": "b2", "name": "Option3Button", "components": [{"type": "Button", "fields": {"onClick": [{"target": {"ref": "#ui"}, "component": "UIManager", "method": "ChooseOption", "argument": 2}]}}], "children": [{"id": "m2", "name": "M"}]}]}]})");
    }

    // "1" for an option that can be pressed, "0" otherwise; then the markers the same way.
    std::string Shown() {
        UIManager* hud = Hud();
        std::string out;
        for (engine::Button* b :
             {hud->option1Button.get(), hud->option2Button.get(), hud->option3Button.get()})
            out += b->CanBePressed() ? '1' : '0';
        // The blank keeps the two groups apart: in "000 100" no button can be pressed and the
        // first marker is on.
        out += ' ';
        for (engine::GameObject* m : {hud->option1ButtonSelected.get(), hud->option2ButtonSelected.get(),
                                      hud->option3ButtonSelected.get()})
            out += m->activeSelf() ? '1' : '0';
        return out;
    }
};

TEST_F(OptionButtons, ShowWhatThePlayerMayChoose) {
    GameManager* gm = StartLevel();
    EXPECT_EQ(Shown(), "011 011") << "the level starts with the first option taken";
    struct Case {
        bool o1, o2, o3;
        const char* shown;
    } cases[] = {
        {true, true, false, "000 100"}, // the first chosen option wins
        {false, false, true, "000 001"},
        {false, false, false, "111 111"},
    };
    // The rows run on one HUD in sequence, so each must fully replace the state the row before it
    // left.
    for (const Case& c : cases) {
        Hud()->SetButtons(c.o1, c.o2, c.o3);
        EXPECT_EQ(Shown(), c.shown) << c.o1 << c.o2 << c.o3;
    }
    // This call takes a single option out and opens the other two, which leaves option 3 free for
    // the click below and option 2 blocked for the last check.
    Hud()->SetButtonsNew(Option::Option2);
    EXPECT_EQ(Shown(), "101 101");

    ASSERT_TRUE(engine::UI::Click("ZunoPrefab/GameUI/Option3Button"));
    EXPECT_TRUE(gm->optionSelected);
    EXPECT_EQ(gm->ourSelection, 2) << "a button forwards its option to the game manager";
    EXPECT_TRUE(tw.log().Contains("Sumo Selected"));
    EXPECT_FALSE(engine::UI::Click("ZunoPrefab/GameUI/Option2Button")) << "a taken option cannot be pressed";
}

} // namespace
} // namespace game::test
