/*
 * Drives bombs through an arena built by ArenaFixture and checks how they spawn, explode, take
 * knocks and bump. The tests call StartArena, drop bombs by hand or let the spawner do it, then
 * advance time with tw.Step or tw.StepSeconds. The spawner's count and list are static, so they
 * are read through the BombSpawner class and must be empty again when a new arena starts.
 */
#include <gtest/gtest.h>

#include "game/arena/BombCollisionDetection.h"
#include "game/audio/MakeNoiseZuno.h"
#include "game/audio/VibrationController.h"
#include "tests/game/arena/ArenaFixture.h"

namespace game::test {

using namespace engine;
using BombArena::Bomb;

TEST_F(ArenaFixture, TheSpawnerKeepsToItsLimitAndDropsAgainOnceABombHasGone) {
    StartArena();
    spawner->spawnedBombLimit = 3;
    spawner->spawnCountdown = 0.1f;
    tw.Step();
    EXPECT_EQ(BombSpawner::CurrentBombCount, 1) << "the first bomb drops on the first frame";
    // One second is far more than the two further waits of 0.1 s that reach three bombs, so a
    // count of 3 here shows the limit holding.
    tw.StepSeconds(1);
    ASSERT_EQ(BombSpawner::CurrentBombCount, 3);
    ASSERT_EQ(BombSpawner::Bombs.size(), 3u);
    for (const Ref<Bomb>& b : BombSpawner::Bombs) {
        Vector3 p = b->transform().localPosition();
        EXPECT_TRUE(p.x >= -5.5f && p.x <= 5.5f && p.z >= -13.5f && p.z <= 13.5f);
    }
    // The Ref is copied out because the explosion takes the bomb off the list. It also tells
    // later, by turning false, that the bomb was destroyed.
    Ref<Bomb> first = BombSpawner::Bombs.front();
    first->SelfExplosion();
    EXPECT_EQ(BombSpawner::CurrentBombCount, 2);
    EXPECT_EQ(BombSpawner::Bombs.size(), 2u);
    // A single frame is enough only because the countdown is not started afresh while the limit
    // blocks a drop.
    tw.Step();
    EXPECT_EQ(BombSpawner::CurrentBombCount, 3) << "the timer stayed run out at the limit";
    EXPECT_FALSE(first) << "gone with the frame it exploded in";

    // A new arena starts with none of the last one's bombs.
    StartArena();
    EXPECT_EQ(BombSpawner::CurrentBombCount, 0);
    EXPECT_TRUE(BombSpawner::Bombs.empty());
}

TEST_F(ArenaFixture, AnExplosionHurtsTheContestantOnWhoseCourtTheBombLies) {
    struct Case {
        float z;
        bool rivalHurt;
    };
    // The middle line belongs to the player: z 0 costs the player a health point, while 0.05
    // already costs the rival one. Both start each case with 3.
    for (const Case c : {Case{0, false}, Case{0.05f, true}, Case{-3, false}, Case{3, true}}) {
        SCOPED_TRACE("local z " + std::to_string(c.z));
        StartArena();
        Bomb* bomb = DropBomb({1, 0.5f, c.z});
        tw.Step();
        bomb->SelfExplosion();
        EXPECT_EQ(rival->Health(), c.rivalHurt ? 2 : 3);
        EXPECT_EQ(player->Health(), c.rivalHurt ? 3 : 2);
    }
}

TEST_F(ArenaFixture, ATwoSecondFuseFlashesAtOnceAndExplodesAtTheEndOfTheFlashThatEndsAfterIt) {
    WriteBomb(2, 2, 0.75f);
    StartArena();
    Bomb* bomb = DropBomb({0, 0.5f, -3});
    EXPECT_TRUE(bomb->_isTweenTriggered) << "under three seconds left: flashing from the first frame";
    EXPECT_TRUE(bomb->_scaleUpSeq.IsActive());
    // 2.1 s lies between the fuse's end at 2 s and the end of the third flash half at 3 x 0.75 =
    // 2.25 s. The next 0.2 s carries the time past it, to 2.3 s.
    tw.StepSeconds(2.1);
    ASSERT_FALSE(bomb->isExploded) << "the fuse is out, but the third flash half ends at 2.25 s";
    EXPECT_LT(bomb->_explosionCountdown, 0);
    tw.StepSeconds(0.2);
    EXPECT_EQ(player->Health(), 2);
    EXPECT_EQ(BombSpawner::CurrentBombCount, 0);
}

TEST_F(ArenaFixture, AnExplosionAfterTheMatchHurtsNobodyButIsSeenHeardAndFelt) {
    StartArena();
    Bomb* onPlayer = DropBomb({1, 0.5f, -2});
    Bomb* onRival = DropBomb({1, 0.5f, 2});
    tw.Step();
    // With one health point left, a single hit ends the match. The pulses are cleared after that,
    // so only those of the explosions are counted below.
    rival->_health = 1;
    rival->TakeDamage();
    ASSERT_EQ(gm->GameState(), GameType::GameState::SUCCESS);
    ClearPulses();
    const int booms = Named("Boom");
    onPlayer->SelfExplosion();
    // The repeated call must do nothing: two bombs give two booms, two plays of sound 19 and two
    // pulses, not three.
    onPlayer->SelfExplosion();
    onRival->SelfExplosion();
    EXPECT_EQ(player->Health(), 3);
    EXPECT_EQ(BombSpawner::CurrentBombCount, 0) << "each bomb counted off once";
    EXPECT_TRUE(BombSpawner::Bombs.empty());
    EXPECT_EQ(Named("Boom"), booms + 2);
    const std::vector<int> played = SoundIds();
    EXPECT_EQ(std::count(played.begin(), played.end(), 19), 2);
    const std::vector<std::string> felt = Pulses();
    ASSERT_EQ(felt.size(), 2u);
    EXPECT_EQ(felt[0], "kind " + std::to_string(static_cast<int>(HapticKind::SoftImpact)));
    tw.Step();
    EXPECT_EQ(Named("Bomb"), 0) << "destroyed with the frame";
}

TEST_F(ArenaFixture, AContestantKnocksABombAwayUnlessItsPushIsZero) {
    for (float push : {0.0f, 10.0f}) {
        SCOPED_TRACE("push " + std::to_string(push));
        StartArena();
        Bomb* bomb = DropBomb({0, 0.5f, -3});
        bomb->GetComponent<BombArena::BombCollisionDetection>()->playerForce = push;
        // The bomb needs time to land and come to rest, so that the speed measured later comes
        // from the push alone.
        tw.StepSeconds(1);
        Vector3 rest = bomb->transform().position();
        // Inside the bomb's reach, outside its body.
        player->transform().SetPosition({rest.x, 0.5f, rest.z - 1.2f});
        // The player stands 1.2 behind the bomb along z, so a push away from it shows as a
        // positive z speed.
        tw.Step(2);
        Vector3 v = bomb->rb->velocity();
        if (push == 0) {
            EXPECT_LT(v.magnitude(), 0.05f);
        } else {
            EXPECT_GT(v.z, 5) << "away from the toucher";
            EXPECT_GT(v.y, 0) << "with a hop";
        }
    }
}

TEST_F(ArenaFixture, TheFirstBoundaryContactSteadiesTheBombAndOnlyLaterOnesBump) {
    // The text opens with a comma because it is appended to the arena's object list. The wall's
    // near face is at x 4 - 0.5 = 3.5, in the path of the bomb that is later sent along x.
    StartArena(R"(, {"name": "Wall", "layer": 11, "transform": {"position": [4, 1, -3]},
                   "components": [{"type": "BoxCollider", "fields": {"size": [1, 2, 6]}}]})");
    Bomb* bomb = DropBomb({0, 2, -3});
    auto* detection = bomb->GetComponent<BombArena::BombCollisionDetection>();
    tw.StepSeconds(1);
    EXPECT_TRUE(detection->_loaded) << "it landed on the floor";
    EXPECT_TRUE(HasFlag(bomb->rb->constraints, RigidbodyConstraints::FreezeRotationX));
    EXPECT_TRUE(HasFlag(bomb->rb->constraints, RigidbodyConstraints::FreezeRotationZ));
    // Only tipping over is blocked; the bomb may still spin about its upright axis.
    EXPECT_FALSE(HasFlag(bomb->rb->constraints, RigidbodyConstraints::FreezeRotationY));
    EXPECT_EQ(Named("Bump"), 0);
    bomb->rb->SetVelocity({8, 0, 0});
    tw.StepSeconds(1);
    EXPECT_GE(Named("Bump"), 1) << "the wall is a later contact";
}

} // namespace game::test
