/*
 * Drives the duel HUD's three option buttons and compares them with the game state after each
 * change. A cut-down prefab is written as test content, the level is started on it, and the HUD is
 * then changed through its own methods and through clicks addressed by object path. After each
 * change the HUD is boiled down to one short string, so a single comparison covers the buttons,
 * the markers and the looks together. The steps share one running level and build on each other,
 * so their order matters.
 */
#include "tests/game/GameFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/UI.h"
#include "game/ui/OptionLook.h"
#include "game/ui/UIManager.h"

namespace game::test {
namespace {

// The HUD's three duel options, each with its "selected" marker, pressed by name.
struct OptionButtons : GameFixture {
    // Each onClick passes a zero-based argument to ChooseOption, so Option3Button sends 2. The
    // object names form the path that clicks use, so renaming one here means changing the test as
    // well.
    OptionButtons() {
        tw.WriteContent("Resources/ZunoPrefab.json", R"({"name": "ZunoPrefab", "components": [
            {"type": "ZunoPrefab", "fields": {"gameData": {"asset": "Data/GameDatas"}, "gameConfig": {"asset": "Config/GameConfig"}, "gameUI": {"ref": "#ui"}}},
            {"type": "StartOperations", "fields": {"gameData": {"asset": "Data/GameDatas"}, "gameConfig": {"asset": "Config/GameConfig"}}},
            {"type": "VibrationController"}],
            "children": [{"id": "ui", "name": "GameUI", "active": false, "components": [{"type": "UIManager", "fields": {
                "option1Button": {"ref": "#b0"}, "option2Button": {"ref": "#b1"}, "option3Button": {"ref": "#b2"},
                "option1ButtonSelected": {"ref": "#m0"}, "option2ButtonSelected": {"ref": "#m1"}, "option3ButtonSelected": {"ref": "#m2"}}}],
              "children": [
                {"id": "b0", "name": "Option1Button", "components": [{"type": "Button", "fields": {"onClick": [{"target": {"ref": "#ui"}, "component": "UIManager", "method": "ChooseOption", "argument": 0}]}}, {"type": "OptionLook"}], "children": [{"id": "m0", "name": "M"}]},
                {"id": "b1", "name": "Option2Button", "components": [{"type": "Button", "fields": {"onClick": [{"target": {"ref": "#ui"}, "component": "UIManager", "method": "ChooseOption", "argument": 1}]}}, {"type": "OptionLook"}], "children": [{"id": "m1", "name": "M"}]},
                {"id": "b2", "name": "Option3Button", "components": [{"type": "Button", "fields": {"onClick": [{"target": {"ref": "#ui"}, "component": "UIManager", "method": "ChooseOption", "argument": 2}]}}, {"type": "OptionLook"}], "children": [{"id": "m2", "name": "M"}]}]}]})");
    }

    // "1" for an option that can be pressed, "0" otherwise; then the markers the same way; then
    // each button's look: Open, Chosen, Passed over or Locked.
    std::string Shown() {
        UIManager* hud = Hud();
        std::string out;
        engine::Button* buttons[] = {hud->option1Button.get(), hud->option2Button.get(),
                                     hud->option3Button.get()};
        for (engine::Button* b : buttons) out += b->CanBePressed() ? '1' : '0';
        out += ' ';
        for (engine::GameObject* m : {hud->option1ButtonSelected.get(), hud->option2ButtonSelected.get(),
                                      hud->option3ButtonSelected.get()})
            out += m->activeSelf() ? '1' : '0';
        out += ' ';
        // The enum value indexes the letters, so their order must match the order of OptionLook's
        // states: value 0 prints O and value 3 prints L. A new state needs its letter here too.
        for (engine::Button* b : buttons) out += "OCPL"[static_cast<int>(Look(b)->state())];
        return out;
    }
    static OptionLook* Look(engine::Button* b) { return b->gameObject().GetComponent<OptionLook>(); }
};

TEST_F(OptionButtons, ShowWhatThePlayerMayChoose) {
    GameManager* gm = StartLevel();
    // Only the chosen option ever carries its marker.
    EXPECT_EQ(Shown(), "011 000 LOO") << "the level starts with the first option locked";
    struct Case {
        bool o1, o2, o3;
        const char* shown;
    } cases[] = {
        {true, true, false, "000 100 CPP"}, // the first chosen option wins
        {false, false, true, "000 001 PPC"},
        {false, false, false, "111 000 OOO"},
    };
    // All cases run on the same HUD, so each call has to replace what the last one left: after
    // "000 001 PPC", three falses must reopen everything as "111 000 OOO".
    for (const Case& c : cases) {
        Hud()->SetButtons(c.o1, c.o2, c.o3);
        EXPECT_EQ(Shown(), c.shown) << c.o1 << c.o2 << c.o3;
    }
    // Locks just the named option, which leaves the third button open for the click that follows.
    Hud()->SetButtonsNew(Option::Option2);
    EXPECT_EQ(Shown(), "101 000 OLO");

    ASSERT_TRUE(engine::UI::Click("ZunoPrefab/GameUI/Option3Button"));
    EXPECT_TRUE(gm->optionSelected);
    EXPECT_EQ(gm->ourSelection, 2) << "a button forwards its option to the game manager";
    EXPECT_TRUE(tw.log().Contains("Sumo Selected"));
    EXPECT_FALSE(engine::UI::Click("ZunoPrefab/GameUI/Option2Button")) << "a taken option cannot be pressed";
    // The second button was locked before the click and now reads P, as the choice replaces the
    // earlier looks.
    EXPECT_EQ(Shown(), "000 001 PPC");
    // Time running out overrides even a choice already made: the third marker goes off and its C
    // becomes L.
    Hud()->TimeUp();
    EXPECT_EQ(Shown(), "000 000 LLL") << "once the time is up nothing can be chosen";
}

} // namespace
} // namespace game::test
