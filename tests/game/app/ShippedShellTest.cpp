#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/FixedLocalClock.h"
#include "engine/platform/NotificationService.h"
#include "engine/platform/Platform.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UI.h"
#include "game/GameTypes.h"
#include "game/app/MenuManager.h"
#include "game/data/ZunoPrefab.h"
#include "game/level/GameManager.h"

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
        GameManager::ResetShared();
        tw.UseContent(std::filesystem::path(ZUNO_SOURCE_DIR) / "content");
    }
    ~ShippedShell() override { Platform::Reset(); }

    // Steps until the condition holds, at most the given seconds of frames.
    template <class F> bool StepUntil(F done, double seconds) {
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
            return gm && gm->_zunoPrefab;
        },
        3))
        << tw.log().Text();
    EXPECT_FALSE(tw.Find<MenuManager>());
    EXPECT_EQ(tw.log().Count(engine::LogLevel::Error), 0) << tw.log().Text();
}

TEST_F(ShippedShell, TheMenuSettingsGoToThePlayerDataAndNotificationsOffCancelsThem) {
    ASSERT_TRUE(tw.LoadScene("Splash"));
    ASSERT_TRUE(StepUntil([&] { return tw.Find<MenuManager>() != nullptr; }, 5));
    tw.Step(30);
    GameDatas& data = *tw.Find<ZunoPrefab>()->gameData;
    const bool sound = data.soundOn, music = data.music, haptic = data.haptic;
    for (const char* button : {"SoundButton", "MusicButton", "HapticButton", "NotificationButton"})
        ASSERT_TRUE(engine::UI::Click(button)) << button;
    EXPECT_EQ(data.soundOn, !sound);
    EXPECT_EQ(data.music, !music);
    EXPECT_EQ(data.haptic, !haptic);
    EXPECT_FALSE(data.notification);
    EXPECT_TRUE(Platform::notifications().Scheduled().empty());
    ASSERT_TRUE(engine::UI::Click("NotificationButton"));
    EXPECT_EQ(Platform::notifications().Scheduled().size(), 10u);
}

} // namespace
} // namespace game::test
