#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/content/SceneManager.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/packages/Shatter.h"
#include "game/data/GameConfig.h"
#include "game/input/DragController.h"
#include "game/ui/UIManager.h"
#include "tests/game/arena/ArenaFixture.h"

namespace game::test {

using namespace engine;

// The shipped arena level, as the level order reaches it.
struct ArenaContent : ArenaFixture {
    ArenaContent() { tw.UseContent(std::filesystem::path(ZUNO_SOURCE_DIR) / "content"); }
};

TEST_F(ArenaContent, TheArenaLevelIsLaidOutOnTheWorldAxesAndPlaysAMatchToItsEnd) {
    GameManager::levelToStart = 5;
    gm = StartLevel();
    ASSERT_NE(gm, nullptr);
    const std::vector<int>& order = Root()->gameConfig->levelOrder;
    EXPECT_NE(std::find(order.begin(), order.end(), 5), order.end()) << "the game reaches the arena";
    tw.Step();
    player = tw.Find<BombArena::Player>();
    rival = tw.Find<BombArena::Rival>();
    spawner = tw.Find<BombSpawner>();
    ASSERT_TRUE(player && rival && spawner) << tw.log().Text();

    EXPECT_EQ(spawner->transform().position(), Vector3::zero()) << "bombs judge their court in its frame";
    EXPECT_LT(player->transform().position().z, 0);
    EXPECT_GT(rival->transform().position().z, 0);
    EXPECT_EQ(player->gameObject().layer(), 8);
    EXPECT_EQ(rival->gameObject().layer(), 17);
    for (BombArena::Contestant* c :
         {static_cast<BombArena::Contestant*>(player), static_cast<BombArena::Contestant*>(rival)}) {
        SCOPED_TRACE(c->gameObject().name);
        ASSERT_TRUE(c->crackRoot);
        ASSERT_GE(c->crackRoot->childCount(), 6);
        EXPECT_FALSE(c->cracks4.empty());
        EXPECT_NE(
            c->crackRoot->GetChild(c->crackRoot->childCount() - 1)->gameObject().GetComponent<Shatter>(),
            nullptr);
        EXPECT_TRUE(c->GetComponent<NavMeshAgent>()->isOnNavMesh());
        EXPECT_TRUE(c->healthBar);
    }
    EXPECT_TRUE(player->GetComponent<ZunoInput::DragController>()->_MOVE_DIRECTION_ARROW_PIVOT_OFFSET)
        << "the steering rig is complete";
    UIManager* hud = Hud();
    ASSERT_TRUE(hud && hud->option1Button);
    EXPECT_FALSE(hud->option1Button->gameObject().activeInHierarchy()) << "no duel buttons in the arena";

    for (int second = 0; second < 180 && gm->GameState() == GameType::GameState::GAME; ++second)
        tw.StepSeconds(1);
    ASSERT_NE(gm->GameState(), GameType::GameState::GAME) << "bombs went off until one contestant lost";
    for (const Ref<BombArena::Bomb>& bomb : BombSpawner::Bombs) EXPECT_EQ(bomb->gameObject().layer(), 19);
    tw.StepSeconds(1);
    EXPECT_EQ(Count("GameOver(1)") + Count("LevelCompleted"), 1);
    EXPECT_EQ(tw.log().Count(LogLevel::Error), 0) << tw.log().Text();
    EXPECT_EQ(tw.log().Count(LogLevel::Warning), 0) << tw.log().Text();

    // The next duel brings its buttons back: the HUD outlives the arena.
    GameManager::levelToStart = 1;
    engine::SceneManager::For(tw.world()).LoadScene("Level");
    tw.Step(2);
    EXPECT_TRUE(hud->option1Button->gameObject().activeInHierarchy()) << "the duel's buttons are back";
}

} // namespace game::test
