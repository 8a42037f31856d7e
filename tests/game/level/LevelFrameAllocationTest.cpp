#include <filesystem>

#include "engine/input/InputSimulator.h"
#include "engine/testing/CountingOperatorNew.h"
#include "game/dance/Relationship.h"
#include "game/level/LevelManagerSimple.h"
#include "game/ui/UIManager.h"
#include "tests/game/GameFixture.h"

namespace game::test {

namespace {

// The shipped duel level while the player chooses: the character's animator and body, the ring's
// trigger volumes, the countdown on the HUD, the camera following.
struct WaitingLevel : GameFixture {
    WaitingLevel() { tw.UseContent(std::filesystem::path(ZUNO_SOURCE_DIR) / "content"); }

    // Starts the level with time enough for what follows and runs it until it has settled.
    void SetUp() override {
        GameManager* gm = StartLevel();
        ASSERT_NE(gm, nullptr) << tw.log().Text();
        ASSERT_NE(gm->_levelManager.get(), nullptr);
        gm->_levelManager->countDownTimerDecrease = 60;
        tw.Step(120);
    }
    void ExpectStillWaiting() {
        EXPECT_FALSE(GameManager::levelFinished);
        EXPECT_EQ(Hud()->countDownText, "51") << "the countdown ran all along";
        EXPECT_EQ(tw.log().Count(engine::LogLevel::Error), 0) << tw.log().Text();
    }
};

TEST_F(WaitingLevel, FramesDoNotGrowTheHudRecord) {
    const size_t recorded = Hud()->calls.size();
    tw.Step(300);
    EXPECT_EQ(Hud()->calls.size(), recorded);
    ExpectStillWaiting();
}

TEST_F(WaitingLevel, FramesAllocateNothing) {
    EXPECT_EQ(engine::test::AllocationCounter::During([&] { tw.Step(300); }), 0);
    ExpectStillWaiting();
}

// The shipped dance with a finger held right of where it went down: the gesture events, the UI's
// pointer, the dancers drawing together, the couple drifting and the camera riding along.
struct DancingLevel : GameFixture {
    DancingLevel() { tw.UseContent(std::filesystem::path(ZUNO_SOURCE_DIR) / "content"); }
};

TEST_F(DancingLevel, FramesWithAFingerDownAllocateNothing) {
    GameManager::levelToStart = 4;
    ASSERT_NE(StartLevel(), nullptr) << tw.log().Text();
    engine::InputSimulator input{tw.world()};
    input.BeginTouch(0, {540, 900});
    tw.Step(2);
    input.MoveTouch(0, {640, 900});
    tw.Step(60);
    ASSERT_TRUE(engine::FindObjectOfType<GameManager>()->_playerInput) << "the dance has begun";
    EXPECT_EQ(engine::test::AllocationCounter::During([&] { tw.Step(120); }), 0);
    EXPECT_FALSE(GameManager::levelFinished) << "still on the course";
    EXPECT_EQ(tw.log().Count(engine::LogLevel::Error), 0) << tw.log().Text();
}

} // namespace

} // namespace game::test
