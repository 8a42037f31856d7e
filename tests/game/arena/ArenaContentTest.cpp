/*
 * Plays level 5 from the game's own content folder and checks steering, the wall reaction, the
 * camera's framing and a whole match. A test sets the static GameManager::levelToStart, calls
 * StartLevel, and advances the world before looking objects up by type or name. Time passes only
 * through the step calls, so what is expected after one depends on how long it ran. The match test
 * ends by loading another level, to check that the HUD carried over from the arena is set back for
 * a duel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/content/SceneManager.h"
#include "engine/input/InputSimulator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/packages/Shatter.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/data/GameConfig.h"
#include "game/input/DragController.h"
#include "game/ui/UIManager.h"
#include "tests/game/arena/ArenaFixture.h"

namespace game::test {

using namespace engine;

// The shipped arena level, as the level order reaches it.
struct ArenaContent : ArenaFixture {
    // The content folder is chosen in the constructor, so it is in place before a test body calls
    // StartLevel.
    ArenaContent() { tw.UseContent(std::filesystem::path(ZUNO_SOURCE_DIR) / "content"); }
};

// Where the main camera shows a world point on the portrait screen; none when it is behind it.
std::optional<Vector3> OnScreen(Vector3 point) {
    // With no main camera the answer is the same as for a point off the screen, so callers need
    // only one check.
    const Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    const Vector3 v = cam->WorldToViewportPoint(point);
    // The depth z has to be tested too: a point behind the camera can still project to x and y
    // between 0 and 1. The edges 0 and 1 count as on the screen.
    if (v.z <= 0 || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) return std::nullopt;
    return v;
}

// The hint says drag: a left-mouse drag (touch 0 in the window) across the screen steers the player.
TEST_F(ArenaContent, AMouseDragSteersThePlayer) {
    GameManager::levelToStart = 5;
    gm = StartLevel();
    ASSERT_NE(gm, nullptr);
    tw.Step();
    player = tw.Find<BombArena::Player>();
    ASSERT_NE(player, nullptr);
    const Vector3 before = player->transform().position();
    InputSimulator input(tw.world());
    // Down in the middle of the screen, then to the right of it, held there.
    const Vector2 middle{Screen::width() / 2.0f, Screen::height() / 2.0f};
    // The press gets a frame of its own at the middle. Moving before that step would leave no
    // earlier position to measure the drag from.
    input.MoveMouse(middle);
    input.PressMouse(0, middle);
    tw.Step();
    // Only x changes, by 200 pixels, and the button stays down for the whole second.
    input.MoveMouse(middle + Vector2{200, 0});
    tw.StepSeconds(1);
    input.ReleaseMouse(0);
    tw.Step();
    EXPECT_TRUE(gm->_playerInput) << "the drag counts as the first steer";
    EXPECT_GT(player->transform().position().x - before.x, 0.5f)
        << "right on the screen is right on the court";
}

// A bomb knocked into a wall makes it wiggle; the others keep still.
TEST_F(ArenaContent, AWallWigglesWhenABombRunsIntoIt) {
    GameManager::levelToStart = 5;
    gm = StartLevel();
    ASSERT_NE(gm, nullptr);
    tw.Step();
    spawner = tw.Find<BombSpawner>();
    ASSERT_NE(spawner, nullptr);
    GameObject* bomb = spawner->CreateBomb();
    ASSERT_NE(bomb, nullptr);
    // This is 3 units from the left wall, taking the arena's side at x = -8 as in the camera test.
    bomb->transform().SetLocalPosition({-5, 0.6f, -6});
    tw.Step();
    // At 40 units a second those 3 units take about 0.075 s, so the hit falls well within the 0.2
    // s that follow.
    bomb->GetComponent<Rigidbody>()->AddForce({-40, 0, 0}, ForceMode::VelocityChange);
    tw.StepSeconds(0.2);
    const Animator* left = tw.Find("WallLeft")->GetComponent<Animator>();
    const Animator* right = tw.Find("WallRight")->GetComponent<Animator>();
    ASSERT_TRUE(left && right);
    EXPECT_TRUE(left->IsInState("Wiggle"));
    // The right wall is the control: it shows that the hit starts the wiggle of the touched wall
    // only.
    EXPECT_TRUE(right->IsInState("Still"));
}

// With no character to follow, the camera still flies to the arena's view: from behind the
// player's court, the player nearer the bottom of the screen than the rival, and the whole walled
// arena on the screen, below the HUD's health bars.
TEST_F(ArenaContent, TheCameraShowsBothCourtsFromBehindThePlayers) {
    GameManager::levelToStart = 5;
    gm = StartLevel();
    ASSERT_NE(gm, nullptr);
    // The camera needs time to finish its flight before its pose is judged.
    tw.StepSeconds(3);
    player = tw.Find<BombArena::Player>();
    rival = tw.Find<BombArena::Rival>();
    ASSERT_TRUE(player && rival);
    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // The near end of the arena is at z = -16, so the camera may stand at most half a unit inside
    // it.
    EXPECT_LT(cam->transform().position().z, -15.5f) << "behind the player's court";
    EXPECT_GT(cam->transform().forward().z, 0) << "looking toward the rival's court";

    const auto you = OnScreen(player->transform().position());
    const auto them = OnScreen(rival->transform().position());
    ASSERT_TRUE(you && them);
    // Viewport y grows upward, so the smaller value is nearer the bottom of the screen.
    EXPECT_LT(you->y, them->y);
    // These are the eight corners of a box 2.5 high. The view is convex, so when all eight are
    // visible everything between them is inside the view as well.
    for (float x : {-8.0f, 8.0f})
        for (float z : {-16.0f, 16.0f})
            for (float y : {0.0f, 2.5f}) {
                const auto corner = OnScreen({x, y, z});
                ASSERT_TRUE(corner) << "the arena's corner at " << x << ", " << y << ", " << z;
                EXPECT_LT(corner->y, 0.78f) << "under the health bars";
            }
}

// The stages build on each other: layout, HUD, health bars, the match, then the next level. The
// health set by hand for the bars is what the match starts from.
TEST_F(ArenaContent, TheArenaLevelIsLaidOutOnTheWorldAxesAndPlaysAMatchToItsEnd) {
    GameManager::levelToStart = 5;
    gm = StartLevel();
    ASSERT_NE(gm, nullptr);
    // levelToStart jumps straight to the level, so its place in the normal order needs its own
    // check.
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
    // Player and rival have different types, and the list needs one, hence the casts to the shared
    // base.
    for (BombArena::Contestant* c :
         {static_cast<BombArena::Contestant*>(player), static_cast<BombArena::Contestant*>(rival)}) {
        SCOPED_TRACE(c->gameObject().name);
        ASSERT_TRUE(c->crackRoot);
        // This also guards the lookup of the last child below, whose index would be -1 with no
        // children.
        ASSERT_GE(c->crackRoot->childCount(), 6);
        EXPECT_FALSE(c->cracks4.empty());
        EXPECT_NE(
            c->crackRoot->GetChild(c->crackRoot->childCount() - 1)->gameObject().GetComponent<Shatter>(),
            nullptr);
        EXPECT_TRUE(c->GetComponent<NavMeshAgent>()->isOnNavMesh());
    }
    EXPECT_TRUE(player->GetComponent<ZunoInput::DragController>()->_MOVE_DIRECTION_ARROW_PIVOT_OFFSET)
        << "the steering rig is complete";
    UIManager* hud = Hud();
    ASSERT_TRUE(hud && hud->option1Button);
    EXPECT_FALSE(hud->option1Button->gameObject().activeInHierarchy()) << "no duel buttons in the arena";
    ASSERT_TRUE(hud->opponentIcon && hud->levelProgressHolder && hud->characterHealthBarImage &&
                hud->opponentHealthBarImage);
    EXPECT_FALSE(hud->opponentIcon->gameObject().activeInHierarchy()) << "the duel's opponent portrait";
    EXPECT_FALSE(hud->levelProgressHolder->activeInHierarchy());
    ASSERT_TRUE(hud->handPointerMovementDrag && hud->handPointerMovementswipe);
    EXPECT_TRUE(hud->handPointerMovementDrag->activeInHierarchy()) << "the arena is steered by dragging";
    EXPECT_FALSE(hud->handPointerMovementswipe->activeInHierarchy());
    // The HUD's bars show each contestant's share of its starting health.
    const Image& playerBar = *hud->characterHealthBarImage;
    const Image& rivalBar = *hud->opponentHealthBarImage;
    // Both bars are lowered first. Otherwise a bar that was already full would pass without Init
    // refilling it.
    hud->ChangeCharacterHealthBar(0.25f);
    hud->ChangeOpponentHealthBar(0.25f);
    // Different healths make one hit cost different shares: the rival goes from 2 to 1, or 0.5,
    // and the player from 4 to 3, or 0.75. Swapped bars would therefore show.
    player->_health = 4;
    rival->_health = 2;
    player->Init();
    rival->Init();
    EXPECT_FLOAT_EQ(playerBar.fillAmount(), 1) << "a bar left low by a duel starts full";
    rival->TakeDamage();
    EXPECT_FLOAT_EQ(rivalBar.fillAmount(), 0.5f);
    player->TakeDamage();
    EXPECT_FLOAT_EQ(playerBar.fillAmount(), 0.75f);
    EXPECT_FLOAT_EQ(rivalBar.fillAmount(), 0.5f);

    // The limit of 180 simulated seconds keeps a match that never ends from hanging the test. The
    // player enters with 3 health left and the rival with 1.
    for (int second = 0; second < 180 && gm->GameState() == GameType::GameState::GAME; ++second)
        tw.StepSeconds(1);
    ASSERT_NE(gm->GameState(), GameType::GameState::GAME) << "bombs went off until one contestant lost";
    // If the player still has health the rival is taken as the loser, and the empty bar expected
    // next confirms it.
    const BombArena::Contestant* loser =
        player->Health() <= 0 ? static_cast<BombArena::Contestant*>(player) : rival;
    EXPECT_FLOAT_EQ((loser == player ? playerBar : rivalBar).fillAmount(), 0);
    for (const Ref<BombArena::Bomb>& bomb : BombSpawner::Bombs) EXPECT_EQ(bomb->gameObject().layer(), 19);
    tw.StepSeconds(1);
    // The sum must be exactly 1: the level ends once, as a win or as a loss, never as both.
    EXPECT_EQ(Count("GameOver(1)") + Count("LevelCompleted"), 1);
    EXPECT_EQ(tw.log().Count(LogLevel::Error), 0) << tw.log().Text();
    EXPECT_EQ(tw.log().Count(LogLevel::Warning), 0) << tw.log().Text();

    // The next duel brings its buttons back: the HUD outlives the arena.
    GameManager::levelToStart = 1;
    // The level number is changed before the load, as it is before StartLevel.
    engine::SceneManager::For(tw.world()).LoadScene("Level");
    tw.Step(2);
    // hud is still the pointer taken in the arena, so these checks rely on that same object living
    // through the scene change.
    EXPECT_TRUE(hud->option1Button->gameObject().activeInHierarchy()) << "the duel's buttons are back";
    EXPECT_TRUE(hud->opponentIcon->gameObject().activeInHierarchy()) << "and the opponent's portrait";
    EXPECT_FALSE(hud->handPointerMovementDrag->activeInHierarchy()) << "and no steering hint";
}

} // namespace game::test
