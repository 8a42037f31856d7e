/*
 * Walks the shipped content from the splash to the menu, the level and the range and back,
 * pressing the real buttons and keys. Scene changes take several frames, so the tests wait for a
 * component known to belong to the next scene and give up after a set time. What passes between
 * the scenes is the object with ZunoPrefab on it, which holds the player data, the level's HUD and
 * the fade, and much of the checking is about the state it is left in.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/input/VirtualInput.h"
#include "engine/platform/FixedLocalClock.h"
#include "engine/platform/NotificationService.h"
#include "engine/platform/Platform.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScreen.h"
#include "game/GameTypes.h"
#include "game/app/BackToMenu.h"
#include "game/app/ExitScript.h"
#include "game/app/MenuManager.h"
#include "game/data/ZunoPrefab.h"
#include "game/level/GameManager.h"
#include "game/ui/UIManager.h"

namespace game::test {
namespace {

using engine::Platform;

// The shipped start: the splash, the menu and the level of content/.
struct ShippedShell : ::testing::Test {
    engine::test::TestWorld tw;

    ShippedShell() {
        RegisterGameTypes();
        Platform::Reset();
        Platform::SetStore(engine::KeyValueStore::OpenInMemory());
        Platform::SetLocalClock(
            std::make_unique<engine::FixedLocalClock>(engine::LocalDateTime{2027, 1, 1, 12, 0, 0, 0}));
        // Clears what GameManager keeps outside its instances, so a test does not start with the
        // state of the one before.
        GameManager::ResetShared();
        // The real content folder of the source tree, in place of files written for the test.
        tw.UseContent(std::filesystem::path(ZUNO_SOURCE_DIR) / "content");
    }
    ~ShippedShell() override { Platform::Reset(); }

    // Steps until the condition holds, at most the given seconds of frames.
    template <class F> bool StepUntil(F done, double seconds) {
        // Counts 60 frames to a second, so 5 seconds allow 300 steps. The condition is tried
        // before each step, so one that holds already costs none, and once more after the last
        // step.
        for (int i = 0; i < seconds * 60 && !done(); ++i) tw.Step();
        return done();
    }
};

TEST_F(ShippedShell, TheSplashOpensTheMenuWhosePlayButtonStartsTheLevel) {
    ASSERT_TRUE(tw.LoadScene("Splash")) << tw.log().Text();
    ASSERT_TRUE(StepUntil([&] { return tw.Find<MenuManager>() != nullptr; }, 5)) << tw.log().Text();
    EXPECT_EQ(Platform::notifications().Scheduled().size(), 10u);
    tw.Step(60);
    ASSERT_TRUE(engine::UI::Click("PlayButton"));
    ASSERT_TRUE(StepUntil(
        [&] {
            const GameManager* gm = tw.Find<GameManager>();
            // Finding the manager is not enough: its reference to the shared object may be filled
            // in later, and the lines below need that object.
            return gm && gm->_zunoPrefab;
        },
        3))
        << tw.log().Text();
    EXPECT_FALSE(tw.Find<MenuManager>());
    // Kept across the change back to the menu and read again there, which works because the HUD
    // belongs to the object that outlives the scenes.
    engine::GameObject* hud = tw.Find<ZunoPrefab>()->gameUI.get();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->activeSelf()) << "the level's HUD is on";

    // Back to the menu from the level: the menu shows without the level's HUD over it.
    tw.Step(60);
    tw.Find<UIManager>()->MenuBtnExecute();
    ASSERT_TRUE(StepUntil([&] { return tw.Find<MenuManager>() != nullptr; }, 3)) << tw.log().Text();
    // The menu can be found a moment before the HUD is put away, so one more frame is given.
    tw.Step();
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_EQ(tw.log().Count(engine::LogLevel::Error), 0) << tw.log().Text();
}

TEST_F(ShippedShell, TheMenuOpensTheRangeWhoseMenuButtonAndBackKeyLeadBack) {
    ASSERT_TRUE(tw.LoadScene("Splash")) << tw.log().Text();
    ASSERT_TRUE(StepUntil([&] { return tw.Find<MenuManager>() != nullptr; }, 5)) << tw.log().Text();
    auto inRange = [&] { return tw.Find<BackToMenu>() != nullptr; };
    auto inMenu = [&] { return tw.Find<MenuManager>() != nullptr; };
    // The fade's shade is see-through once it has cleared.
    auto screenClear = [&] {
        // Looks at each direct child of the curtain with the alpha of its groups applied; a single
        // one above 0 means the shade still shows. A curtain without children counts as clear.
        const engine::Transform& curtain = *tw.Find<ZunoPrefab>()->black->transform().Find("Curtain");
        for (int i = 0; i < curtain.childCount(); ++i)
            if (engine::CanvasGroup::GroupAlpha(curtain.GetChild(i)->gameObject()) > 0) return false;
        return true;
    };
    const auto backKey = [&] {
        engine::VirtualInput::PressKey(engine::KeyCode::Escape);
        tw.Step();
        // No step follows the release here; the wait after it makes one.
        engine::VirtualInput::ReleaseKey(engine::KeyCode::Escape);
    };
    // Two full round trips in the same world, so the second also shows that the first left nothing
    // behind that blocks the way.
    for (const char* way : {"button", "back key"}) {
        SCOPED_TRACE(way);
        tw.Step(30);
        // As a level played before leaves it.
        engine::GameObject& levelHud = *tw.Find<ZunoPrefab>()->gameUI;
        // Switched on by hand, so that finding it off in the range proves that opening the range
        // turned it off.
        levelHud.SetActive(true);
        ASSERT_TRUE(engine::UI::Click("RangeButton"));
        ASSERT_TRUE(StepUntil(inRange, 3)) << tw.log().Text();
        EXPECT_FALSE(inMenu());
        EXPECT_TRUE(StepUntil(screenClear, 2)) << "the range opens from the fade";
        EXPECT_FALSE(levelHud.activeSelf()) << "no level's HUD over the range";
        if (std::string(way) == "button")
            ASSERT_TRUE(engine::UI::Click("RangeHud/MenuButton"));
        else
            backKey();
        ASSERT_TRUE(StepUntil(inMenu, 3)) << tw.log().Text();
        EXPECT_FALSE(inRange());
        EXPECT_TRUE(StepUntil(screenClear, 2)) << "the menu opens from the fade";
    }
    EXPECT_EQ(tw.log().Count(engine::LogLevel::Error), 0) << tw.log().Text();
}

TEST_F(ShippedShell, TheMenuSettingsGoToThePlayerDataAndNotificationsOffCancelsThem) {
    ASSERT_TRUE(tw.LoadScene("Splash"));
    ASSERT_TRUE(StepUntil([&] { return tw.Find<MenuManager>() != nullptr; }, 5));
    tw.Step(30);
    GameDatas& data = *tw.Find<ZunoPrefab>()->gameData;
    // The old values are noted and the opposite expected, so the test does not depend on the
    // defaults of these three.
    const bool sound = data.soundOn, music = data.music, haptic = data.haptic;
    for (const char* button : {"SoundButton", "MusicButton", "HapticButton", "NotificationButton"})
        ASSERT_TRUE(engine::UI::Click(button)) << button;
    EXPECT_EQ(data.soundOn, !sound);
    EXPECT_EQ(data.music, !music);
    EXPECT_EQ(data.haptic, !haptic);
    EXPECT_FALSE(data.notification);
    // Switching off has to cancel what is already scheduled, not just hold back later ones;
    // switching on again brings back all ten.
    EXPECT_TRUE(Platform::notifications().Scheduled().empty());
    ASSERT_TRUE(engine::UI::Click("NotificationButton"));
    EXPECT_EQ(Platform::notifications().Scheduled().size(), 10u);
}

// The back key's question stands on a card of its own, drawn under its text and both buttons, so
// it reads apart from the menu seen through the shade.
TEST_F(ShippedShell, TheQuitQuestionSitsOnAPanelWithItsButtons) {
    ASSERT_TRUE(tw.LoadScene("Menu")) << tw.log().Text();
    tw.Step();
    ExitScript* exit = tw.Find<ExitScript>();
    ASSERT_NE(exit, nullptr);
    // The call toggles, and the panel is closed after the load, so one call opens it.
    exit->OpenClosePanel();
    engine::GameObject* panel = exit->exitPanel.get();
    ASSERT_TRUE(panel && panel->activeInHierarchy());
    std::vector<engine::UIRect*> drawn;
    // The list runs from the back to the front: what stands earlier is drawn under what stands
    // later.
    engine::UIScreen::InDrawOrder(tw.world(), drawn);
    auto rectOf = [&](const char* name) {
        return panel->transform().Find(name)->gameObject().GetComponent<engine::UIRect>();
    };
    auto order = [&](const engine::UIRect* r) {
        // Something that is not drawn gets the size of the list, past every real place, so a card
        // that is not drawn can never pass as lying under its parts.
        return std::find(drawn.begin(), drawn.end(), r) - drawn.begin();
    };
    const engine::UIRect* card = nullptr;
    // Takes the first direct child whose image is fully opaque. The see-through shade is passed
    // over by its alpha, so the card is found without relying on its name.
    for (int i = 0; i < panel->transform().childCount() && !card; ++i) {
        const engine::GameObject& child = panel->transform().GetChild(i)->gameObject();
        const auto* image = child.GetComponent<engine::Image>();
        if (image && image->color.a == 1) card = child.GetComponent<engine::UIRect>();
    }
    ASSERT_NE(card, nullptr) << "an opaque panel in the dialog";
    const engine::Rect c = card->ScreenRect();
    for (const char* part : {"Question", "YesButton", "NoButton"}) {
        const engine::Rect r = rectOf(part)->ScreenRect();
        // All four edges are compared and touching is allowed: a part may end exactly at the
        // card's edge but not a pixel beyond.
        EXPECT_TRUE(r.x >= c.x && r.y >= c.y && r.xMax() <= c.xMax() && r.yMax() <= c.yMax())
            << part << " on it";
        EXPECT_LT(order(card), order(rectOf(part))) << part << " over it";
    }
}

} // namespace
} // namespace game::test
