/*
 * Fires projectiles along +z at targets and walls and checks what their flight does: damage,
 * breaking, bouncing, fizzling, homing, trail fading and keeping a height over ground. A test
 * first sets the weapon's fields and places its objects, then calls Fire() and steps the world,
 * since hits are found during the step. Outcomes are read from hit points, from the projectiles
 * still flying and from counts of effect objects: "Hurt" for damage, "Shatter" for a break,
 * "Spark" for a bounce and "Puff" for a fizzle. Tests that loop over cases build a new WeaponRange
 * each time, so no count or projectile carries over.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/TrailRenderer.h"
#include "game/weapons/TweCountdownDestroy.h"
#include "tests/game/weapons/WeaponFixture.h"

namespace game::test {

using namespace engine;

TEST_F(WeaponFixture, TheSweepFindsAThinTargetAFastProjectileWouldJumpOverInOneFrame) {
    weapon->initalForwardSpeed = 1000; // 20 units a frame
    // The sheet is 0.05 thick at z = 10, while the frame begins at 0 and ends at 20. Neither end
    // touches it, so only a test of the whole path can find it.
    TweEnemyStatConrol* target = Target("Sheet", {0, 0, 10}, 3, {2, 2, 0.05f});
    Fire();
    tw.Step();
    EXPECT_FLOAT_EQ(target->enemyHP, 2);
    EXPECT_TRUE(Flying().empty()) << "it broke on the hit";
    EXPECT_EQ(Count("Hurt"), 1);
}

TEST_F(WeaponFixture, SweepsSeeATargetWhereItsScriptPutItThisFrameInSlowMotion) {
    // A frame lasts 0.02 * 0.2 = 0.004 s at this scale, and 500 * 0.004 gives the 2 units.
    Time::SetTimeScale(0.2f);
    weapon->initalForwardSpeed = 500; // 2 units a frame at this scale
    TweEnemyStatConrol* target = Target("Runner", {5, 0, 1}, 1);
    Fire();
    // The target was created five units to the side. It is hit only if the sweep uses this new
    // place and not the one from its creation.
    target->transform().SetPosition({0, 0, 1.5f}); // stepped into the line of fire between steps
    tw.Step();
    EXPECT_FLOAT_EQ(target->enemyHP, 0);
}

// One collider whose tag is in several of the weapon's lists: damage comes first, then break,
// then bounce.
TEST(WeaponRules, ATagInSeveralListsFollowsTheFixedOrderDamageBreakBounce) {
    struct Case {
        const char* name;
        bool damage, brk, bounce, breakOnHit;
        float hpLeft;
        int hurt, shatter, spark;
        bool flying;
    };
    // In the first two rows the crate is in all three lists. With breakOnHit the damage alone ends
    // the flight, so there is a Hurt and no Shatter; without it the same contact goes on to the
    // break list and gives both. The last two rows have no damage tag, so the crate keeps its 3
    // points.
    const Case cases[] = {
        {"DamageEndsTheFlight", true, true, true, true, 2, 1, 0, 0, false},
        {"DamageThenBreak", true, true, true, false, 2, 1, 1, 0, false},
        {"BreakBeforeBounce", false, true, true, true, 3, 0, 1, 0, false},
        {"BounceAlone", false, false, true, true, 3, 0, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponRange f;
        f.weapon->damageTags = c.damage ? std::vector<std::string>{"Crate"} : std::vector<std::string>{};
        f.weapon->breakTags = c.brk ? std::vector<std::string>{"Crate"} : std::vector<std::string>{};
        f.weapon->bounceTags = c.bounce ? std::vector<std::string>{"Crate"} : std::vector<std::string>{};
        f.weapon->bounce = true;
        f.weapon->breakOnHit = c.breakOnHit;
        GameObject* crate = f.Wall("Crate", "Crate", {0, 0, 3});
        auto* stats = crate->AddComponent<TweEnemyStatConrol>();
        stats->enemyHP = 3;
        f.Fire();
        f.tw.Step(); // one unit a frame
        // Four frames at one unit each are enough to reach the crate at z = 3.
        f.tw.Step(3);
        EXPECT_FLOAT_EQ(stats->enemyHP, c.hpLeft);
        EXPECT_EQ(f.Count("Hurt"), c.hurt);
        EXPECT_EQ(f.Count("Shatter"), c.shatter);
        EXPECT_EQ(f.Count("Spark"), c.spark);
        EXPECT_EQ(f.Flying().size(), c.flying ? 1u : 0u);
        if (c.flying) {
            // Shots leave along +z, so a negative z means that the bounce turned it round.
            EXPECT_LT(f.Flying()[0]->transform().forward().z, 0) << "it came back off the crate";
        }
    }
}

TEST_F(WeaponFixture, ATargetTheSphereStartsInIsDamagedButNeitherBreaksNorBouncesIt) {
    weapon->breakOnHit = false;
    // Both lists name the target's tag, so the starting overlap is the one thing that holds back
    // the break and the bounce.
    weapon->breakTags = {"Enemy"};
    weapon->bounce = true;
    weapon->bounceTags = {"Enemy"};
    TweEnemyStatConrol* target = Target("Around", {0, 0, 0}, 10);
    Fire();
    tw.Step();
    EXPECT_FLOAT_EQ(target->enemyHP, 9);
    ASSERT_EQ(Flying().size(), 1u);
    EXPECT_EQ(Count("Shatter") + Count("Spark"), 0);
}

TEST_F(WeaponFixture, TheLastBounceBreaksTheProjectileWithTheBreakEffects) {
    weapon->bounce = true;
    weapon->bounces = 1;
    weapon->bounceTags = {"Wall"};
    // The whole flight fits in one step: at most 3 units to the front wall and 6 back to the
    // other, 9 of the 10 available.
    weapon->initalForwardSpeed = 500; // 10 units a frame: both walls in the first frame
    Wall("Front", "Wall", {0, 0, 3});
    Wall("Back", "Wall", {0, 0, -3});
    Fire();
    tw.Step();
    EXPECT_EQ(Count("Spark"), 1);
    EXPECT_EQ(Count("Shatter"), 1);
    EXPECT_TRUE(Flying().empty());
}

TEST_F(WeaponFixture, WithoutBreakOnHitEveryTargetOnThePathIsHurtButOnlyTheFirstShowsIt) {
    weapon->breakOnHit = false;
    weapon->initalForwardSpeed = 200; // 4 units a frame
    // Both targets lie within the first frame's 4 units, so one sweep has to report the two of
    // them and carry on.
    TweEnemyStatConrol* near = Target("Near", {0, 0, 1}, 5);
    TweEnemyStatConrol* far = Target("Far", {0, 0, 3}, 5);
    Fire();
    tw.Step();
    EXPECT_FLOAT_EQ(near->enemyHP, 4);
    EXPECT_FLOAT_EQ(far->enemyHP, 4);
    tw.Step();
    EXPECT_FLOAT_EQ(far->enemyHP, 4) << "past both now";
    // Two targets lost a point, yet the effect was made once for the projectile.
    EXPECT_EQ(Count("Hurt"), 1);
}

TEST_F(WeaponFixture, TwoHitsInOneFrameTakeOneDamageWithTheLimitOn) {
    weapon->bullets = 2;
    // At 0.8 the target is within the first frame's reach of both bullets, so their hits fall in
    // the same frame.
    TweEnemyStatConrol* target = Target("Dummy", {0, 0, 0.8f}, 5);
    Fire();
    tw.Step();
    EXPECT_FLOAT_EQ(target->enemyHP, 4);
    // With the limit off both bullets count: the second volley takes the target from 4 to 2.
    target->limitOneDamgerPerFrame = false;
    Fire();
    tw.Step();
    EXPECT_FLOAT_EQ(target->enemyHP, 2);
}

TEST(WeaponRules, ASpeedBelowZeroFizzlesButZeroKeepsFlying) {
    // The limit is strict: at 0 the projectile hangs in place and stays alive, at -1 it ends in
    // the first frame with a "Puff".
    for (float speed : {0.0f, -1.0f}) {
        SCOPED_TRACE(speed);
        WeaponRange f;
        f.weapon->initalForwardSpeed = speed;
        f.Fire();
        f.tw.Step();
        EXPECT_EQ(f.Flying().size(), speed < 0 ? 0u : 1u);
        EXPECT_EQ(f.Count("Puff"), speed < 0 ? 1 : 0);
    }
}

TEST(WeaponRules, AHomingTargetThatDiesStopsTheSteeringAndTheSearchResumesUnlessInitialOnly) {
    for (bool initialOnly : {false, true}) {
        SCOPED_TRACE(initialOnly);
        WeaponRange f;
        f.weapon->homing = true;
        f.weapon->homingTags = {"Enemy"};
        f.weapon->homingCheckInitialOnly = initialOnly;
        f.weapon->homingCheckInterval = 0.1f;
        f.weapon->homingSpeed = 5;
        f.weapon->initalForwardSpeed = 2;
        f.weapon->lifetime = 10;
        // With no damage tags the projectile can't hurt what it homes on, so the first target dies
        // only by the direct Hit() below.
        f.weapon->damageTags = {};
        TweEnemyStatConrol* first = f.Target("First", {4, 0, 4}, 1);
        f.Fire();
        TweProjectileControl* p = f.Flying().at(0);
        // The target is already chosen when Fire() returns, before any step.
        ASSERT_EQ(p->homingTarget.get(), &first->gameObject());
        f.tw.StepSeconds(0.2);
        EXPECT_GT(p->transform().forward().x, 0.1f) << "turning toward the first";
        first->Hit(1);
        f.tw.Step(2);
        EXPECT_FALSE(p->homingTarget) << "the target is gone";
        // Taken once the target is gone; if steering went on, the next frame would turn the
        // projectile away from this heading.
        const Vector3 heading = p->transform().forward();
        f.tw.Step();
        EXPECT_NEAR(Vector3::Distance(p->transform().forward(), heading), 0, 1e-4f) << "no steering";

        f.Target("Second", p->transform().position() + Vector3(-2, 0, 0), 1);
        // Three check intervals of 0.1 s pass, time enough to find the second target unless the
        // weapon searches only at launch.
        f.tw.StepSeconds(0.3);
        if (initialOnly)
            EXPECT_FALSE(p->homingTarget);
        else
            EXPECT_EQ(p->homingTarget ? p->homingTarget->name : "", "Second");
    }
}

TEST_F(WeaponFixture, AFadingProjectileIsHandedBackOnlyOnceItsTrailHasFaded) {
    weapon->trail = true;
    weapon->trailTime = 0.2f;
    // With a single projectile in the pool the queue is empty as soon as it is fired, so the next
    // shot shows at once whether the fading one would be reused.
    weapon->poolSize = 1;
    weapon->autoExpansion = 1;
    weapon->lifetime = 1;
    // The pool is made after the trail and size fields are set, so that it is built from them.
    weapon->CreatePool();
    Target("Dummy", {0, 0, 10}, 10); // hit after 0.2 s of flight: a ribbon of 0.2 s to fade
    Fire();
    TweProjectileControl* first = Flying().at(0);
    tw.StepSeconds(0.22);
    // From here the projectile is dead as a shot but its object has to stay active, since the
    // ribbon is still being drawn. Being out of the queue is what keeps Fire() from taking it.
    ASSERT_FALSE(first->alive);
    EXPECT_TRUE(first->gameObject().activeSelf()) << "hidden while its trail fades";
    EXPECT_TRUE(first->GetComponent<TweCountdownDestroy>());
    EXPECT_TRUE(weapon->objectPool.empty());

    Fire();
    ASSERT_EQ(Flying().size(), 1u);
    EXPECT_NE(Flying()[0], first) << "the fading one is not handed out again";

    tw.StepSeconds(0.25);
    EXPECT_FALSE(first->gameObject().activeSelf());
    // The second shot has hit the dummy by now and is fading in its turn, so the first is the only
    // one back.
    ASSERT_EQ(weapon->objectPool.size(), 1u);
    EXPECT_EQ(weapon->objectPool.front().get(), &first->gameObject());
    EXPECT_EQ(first->GetComponent<TrailRenderer>()->positionCount(), 0) << "its ribbon was cleared";

    // This shot takes the first projectile from the queue again, so the checks below look at a
    // reused object.
    Fire();
    tw.Step();
    EXPECT_EQ(Flying().size(), 1u);
    EXPECT_FALSE(first->GetComponent<TweCountdownDestroy>()) << "the countdown left with the last flight";
}

TEST_F(WeaponFixture, ACountdownWithoutAGenerationOnAPoolingWeaponSaysSoAndDestroys) {
    // The reference turns empty when the object is destroyed, so it can still be tested at the
    // end.
    Ref<GameObject> stray = GameObject::Create("Stray");
    // The 0 is the generation. Pools count theirs from 1, so it can't belong to any of them.
    stray->AddComponent<TweCountdownDestroy>()->BeginCountdown(0.1f, 0, weapon);
    tw.StepSeconds(0.2);
    EXPECT_TRUE(tw.log().Contains("This error gets thrown because a Projectile had a poolID of zero"));
    EXPECT_FALSE(stray);
}

TEST_F(WeaponFixture, ADamageTaggedObjectWithoutHitPointsIsNamedInTheLog) {
    // Wall() gives the object a collider and the damage tag but no hit points. The projectile must
    // still end there as on any other hit.
    Wall("Scarecrow", "Enemy", {0, 0, 2});
    Fire();
    tw.Step(3);
    EXPECT_TRUE(tw.log().Contains(
        "Scarecrow is tagged such that is taking damage, but has no enemyStatControl script"));
    EXPECT_TRUE(Flying().empty());
}

} // namespace game::test

namespace game::test {

TEST(WeaponRules, GroundStickingKeepsTheHeightOverTaggedGroundAtOnceOrGradually) {
    for (bool gradual : {false, true}) {
        SCOPED_TRACE(gradual);
        WeaponRange f;
        f.weapon->projectileStick = true;
        f.weapon->interpolateStick = gradual;
        f.weapon->projectileStickTags = {"Ground"};
        f.weapon->projectileHeight = 1;
        f.weapon->projectileStickSpeed = 10;
        f.weapon->initalForwardSpeed = 5;
        // The top of the plate is at 0.6. If its tag were ignored, the projectile would settle at
        // 1.6 and not at 1 over the ground, whose top is at 0.
        f.Wall("Plate", "Untagged", {0, 0.5f, 0}, {40, 0.2f, 40}); // nearer, but not ground to stick to
        f.Wall("Ground", "Ground", {0, -0.5f, 0}, {40, 1, 40});
        f.gun->transform().SetPosition({0, 1.5f, 0});
        f.Fire();
        f.tw.Step();
        const float first = f.Flying().at(0)->transform().position().y;
        // The gap is 1.5 - 1 = 0.5, and 0.02 * 10 of it is closed in a frame, so the first height
        // is 1.4.
        if (gradual)
            EXPECT_NEAR(first, 1.5f - 0.5f * 0.02f * 10, 1e-4f) << "a fifth of the way in a frame";
        else
            EXPECT_NEAR(first, 1, 1e-4f);
        // A fifth of the remaining gap goes each frame, which leaves far less than 0.001 after 50
        // more.
        f.tw.StepSeconds(1);
        EXPECT_NEAR(f.Flying().at(0)->transform().position().y, 1, 1e-3f);
    }
}

} // namespace game::test
