/*
 * Covers what the player and the rival share, such as damage, cracks and freezing, and how the
 * rival picks its next goal. Damage goes through TakeDamage, whose last hit moves the game manager
 * to FAILED or SUCCESS and so ends the level. The rival's behaviour is read from its state, its
 * agent's destination and its random wander point after stepping the world. Several results depend
 * on the match state, so the tests set that state before they act.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/packages/Shatter.h"
#include "game/ui/UIManager.h"
#include "tests/game/arena/ArenaFixture.h"

namespace game::test {

using namespace engine;
using BombArena::Contestant;
using BombArena::RivalState;

namespace {
// The crack groups (1 to 5) whose pieces show, as digits.
std::string Shown(const Contestant& c) {
    std::string shown;
    const std::vector<Ref<GameObject>>* groups[] = {&c.cracks1, &c.cracks2, &c.cracks3, &c.cracks4,
                                                    &c.cracks5};
    for (int g = 0; g < 5; ++g) {
        // Starting from "not empty" keeps a group without pieces from counting as shown. A shown
        // piece has a scale of exactly 0.98, and one missing or differently scaled piece hides the
        // whole group.
        bool all = !groups[g]->empty();
        for (const Ref<GameObject>& piece : *groups[g])
            all = all && piece && piece->transform().localScale().x == 0.98f;
        if (all) shown += std::to_string(g + 1);
    }
    return shown;
}
} // namespace

TEST_F(ArenaFixture, CracksAccumulateHitByHitAndTheLastHitShattersAndEndsTheMatch) {
    struct Case {
        bool rival;
        int health;
        std::vector<std::string> shownAfterHit; // before the last, fatal hit
        GameType::GameState end;
    };
    // Each list has one entry fewer than the health, because the last hit is checked apart. Health
    // 3 and 5 open one more crack group per hit, while 2 and 6 show none before the end.
    const Case cases[] = {
        {false, 3, {"1", "12"}, GameType::GameState::FAILED},
        {true, 5, {"1", "12", "123", "1234"}, GameType::GameState::SUCCESS},
        {false, 2, {""}, GameType::GameState::FAILED},
        {true, 6, {"", "", "", "", ""}, GameType::GameState::SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.rival ? "rival, health " : "player, health ") + std::to_string(c.health));
        StartArena("", c.rival ? 3 : c.health, c.rival ? c.health : 3);
        const std::string endCall = c.end == GameType::GameState::FAILED ? "GameOver(1)" : "LevelCompleted";
        // The call log runs on across the cases, so the end call is counted against this starting
        // value.
        const int endsBefore = Count(endCall);
        // The cast gives both branches of the conditional one common type.
        Contestant* hit = c.rival ? static_cast<Contestant*>(rival) : player;
        for (const std::string& shown : c.shownAfterHit) {
            hit->TakeDamage();
            EXPECT_EQ(Shown(*hit), shown);
            EXPECT_EQ(gm->GameState(), GameType::GameState::GAME);
        }
        // The body that shatters is the sixth child of the crack root, after those at positions 0
        // to 4. It must still be whole just before the fatal hit.
        Shatter* shatter = hit->crackRoot->GetChild(5)->gameObject().GetComponent<Shatter>();
        EXPECT_FALSE(shatter->exploded());
        hit->TakeDamage();
        EXPECT_EQ(hit->Health(), 0);
        EXPECT_TRUE(shatter->exploded()) << "the fatal hit shatters the body at once";
        EXPECT_EQ(gm->GameState(), c.end);
        EXPECT_FALSE(hit->rb->isKinematic) << "the loser's body is handed to physics";
        EXPECT_TRUE(hit->rb->useGravity);
        // Thirty frames give the loser time to shed its agent, and give a second end call time to
        // appear if one were made.
        tw.Step(30);
        EXPECT_EQ(hit->GetComponent<NavMeshAgent>(), nullptr);
        EXPECT_EQ(Count(endCall), endsBefore + 1);
        EXPECT_TRUE(GameManager::levelFinished) << "the match's end ends the level";
    }
}

TEST_F(ArenaFixture, TheRivalFreezesOnlyWhileTheMatchRunsAndAThawAfterTheMatchLeavesItFrozen) {
    StartArena();
    gm->SetGameState(GameType::GameState::PREPARE);
    rival->Freeze();
    EXPECT_FALSE(rival->isFreezed) << "nothing changes while the match is not running";
    EXPECT_EQ(rival->baseMovementSpeed, 4);
    player->Freeze();
    EXPECT_TRUE(player->isFreezed) << "the player freezes in any state";
    EXPECT_TRUE(player->freezeParticle->activeSelf());

    gm->SetGameState(GameType::GameState::GAME);
    // A little over the freeze time is stepped, so the thaw has surely come.
    tw.StepSeconds(1.1);
    EXPECT_FALSE(player->isFreezed) << "thawed after freezeTime";
    rival->Freeze();
    EXPECT_EQ(rival->rivalState, RivalState::FREEZED);
    // A frozen rival is stopped twice over: its agent is disabled and its speed is 0. The thaw has
    // to undo both, as the checks after the next wait show.
    EXPECT_FALSE(rival->_navMeshAgent->enabled());
    EXPECT_EQ(rival->MovementSpeed(), 0);
    tw.StepSeconds(1.1);
    EXPECT_FALSE(rival->isFreezed) << "the rival's own thaw runs while the match does";
    EXPECT_NE(rival->rivalState, RivalState::FREEZED);
    EXPECT_TRUE(rival->_navMeshAgent->enabled());
    EXPECT_EQ(rival->MovementSpeed(), 4);

    rival->Freeze();
    tw.StepSeconds(0.5);
    // The match ends half a second into the freeze, so the thaw comes due when the match is no
    // longer running and is not carried out.
    player->_health = 1;
    player->TakeDamage();
    tw.StepSeconds(1);
    EXPECT_TRUE(rival->isFreezed) << "its thaw fell after the match";
    EXPECT_EQ(rival->rivalState, RivalState::FREEZED);
}

TEST_F(ArenaFixture, TheRivalRunsForABoostOnItsCourtBeforeAnyBomb) {
    struct Case {
        float boostZ;
        bool target;
    };
    // Only a boost beyond the middle line on the rival's side, at positive z, is a target. On the
    // line itself, at z 0, it is left alone.
    for (const Case c : {Case{5, true}, Case{0, false}, Case{-5, false}}) {
        SCOPED_TRACE("boost at z " + std::to_string(c.boostZ));
        tw.WriteContent("Resources/Boost.json", R"({"name": "Boost", "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true}}, {"type": "BombArena.SpeedUpBoost"}]})");
        StartArena();
        BombArena::Bomb* bomb = DropBomb({2, 0.5f, 4});
        tw.Step();
        // The rival has to be after the bomb already, so that turning to the boost shows a real
        // change of goal.
        ASSERT_EQ(rival->_closestBomb.get(), bomb);
        GameObject* boost = tw.Instantiate("Boost");
        boost->transform().SetPosition({-3, 0.5f, c.boostZ});
        tw.Step(2);
        EXPECT_EQ(rival->BoostTransform.get() == &boost->transform(), c.target);
        Vector3 goal = c.target ? boost->transform().position() : bomb->transform().position();
        Vector3 end = rival->_navMeshAgent->destination();
        EXPECT_NEAR(end.x, goal.x, 0.6f);
        EXPECT_NEAR(end.z, goal.z, 0.6f);
        EXPECT_EQ(rival->rivalState, RivalState::CHASING);
    }
}

TEST_F(ArenaFixture, TheRivalWandersOnlyOnceItsTimerRunsOutAndNeverNearerThanRootFive) {
    StartArena();
    EXPECT_EQ(rival->rivalState, RivalState::WANDERING) << "no target and a timer of 0: it wanders at once";
    Vector3 first = rival->randPos;
    // The two waits bracket the limit: after 1.5 s the point is unchanged, and after 2.1 s in
    // total a new one has been drawn.
    tw.StepSeconds(1.5);
    EXPECT_EQ(rival->randPos, first) << "a wander leg lasts timerLimit";
    tw.StepSeconds(0.6);
    EXPECT_FALSE(rival->randPos == first);

    // From the middle of the court most draws fall too near and are drawn again.
    for (int seed = 0; seed < 200; ++seed) {
        // Fixed seeds make every draw repeatable, so a failing seed fails again. The rival is put
        // back in the middle of its court, which spans x -5 to 5 and z 1 to 13, before each draw.
        Random::InitState(seed);
        rival->transform().SetPosition({0, 0, 7});
        rival->Wander();
        EXPECT_GE(rival->GetDistance(rival->randPos), 5.0f);
        EXPECT_TRUE(rival->randPos.x >= -5 && rival->randPos.x <= 5 && rival->randPos.z >= 1 &&
                    rival->randPos.z <= 13);
    }
}

} // namespace game::test
