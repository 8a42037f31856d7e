/*
 * Checks the weapon asset itself: its defaults on load, how single shots and bursts spread their
 * projectiles, and how the pool lends them out and takes them back. Firing takes projectiles from
 * objectPool, or makes them when pooling is off, and the end of a flight returns or destroys them.
 * What decides between the two is poolID, the generation: a projectile goes back only while its
 * number matches the weapon's.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/content/Resources.h"
#include "engine/core/Random.h"
#include "game/weapons/TweBurstSpawn.h"
#include "game/weapons/TweCameraControl.h"
#include "tests/game/weapons/WeaponFixture.h"

namespace game::test {

using namespace engine;

namespace {

float YawOf(const TweProjectileControl* p) {
    float y = p->transform().eulerAngles().y;
    // Euler angles come back from 0 to 360, so a shot 15 degrees to the left reads 345 and is
    // turned into -15.
    return y > 180 ? y - 360 : y;
}

std::vector<float> Yaws(const std::vector<TweProjectileControl*>& shots) {
    std::vector<TweProjectileControl*> sorted = shots;
    // Sorting by bulletNum makes the result independent of the order in which the shots were
    // found. Burst shots that share a number may swap places, which does no harm as their angles
    // are equal.
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->bulletNum < b->bulletNum; });
    std::vector<float> out;
    for (auto* p : sorted) out.push_back(YawOf(p));
    return out;
}

void ExpectAngles(const std::vector<float>& got, const std::vector<float>& want) {
    // This leaves only the helper, not the calling test, but it keeps the loop from reading past
    // the shorter list.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.01f) << "projectile " << i;
}

} // namespace

TEST_F(WeaponFixture, ANewAssetHoldsItsDefaultsAndAnEmptyPoolThatCannotGrowIsMendedOnLoad) {
    tw.WriteContent("Assets/Weapons/Plain.json", R"({"type": "TweWeapon", "fields": {}})");
    tw.WriteContent("Assets/Weapons/Stuck.json",
                    R"({"type": "TweWeapon", "fields": {"autoExpansion": 0, "poolID": 0}})");
    auto plain = Resources::LoadAsset<TweWeapon>("Weapons/Plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->weaponName, "NewWeapon");
    EXPECT_EQ(plain->bullets, 1);
    EXPECT_FLOAT_EQ(plain->burstDelay, 0.1f);
    EXPECT_EQ(plain->bulletsPerBurst, 3);
    EXPECT_FLOAT_EQ(plain->fireRate, 0.1f);
    EXPECT_TRUE(plain->breakOnHit);
    EXPECT_FLOAT_EQ(plain->lifetime, 0.5f);
    EXPECT_EQ(plain->randomVelocityMultiplier, Vector2(1, 1));
    EXPECT_FLOAT_EQ(plain->hitboxRadius, 1);
    EXPECT_FLOAT_EQ(plain->homingCheckInitialRange, 10);
    EXPECT_FLOAT_EQ(plain->homingCheckIntervalRange, 5);
    EXPECT_FLOAT_EQ(plain->minForwardSpeed, -1000);
    EXPECT_TRUE(plain->usePool);
    EXPECT_EQ(plain->poolSize, 20);
    EXPECT_EQ(plain->autoExpansion, 15);
    EXPECT_EQ(plain->poolID, 1);
    EXPECT_TRUE(plain->objectPool.empty());

    auto stuck = Resources::LoadAsset<TweWeapon>("Weapons/Stuck");
    ASSERT_TRUE(stuck);
    // An empty pool that grows by 0 could never supply a projectile, so loading raises the value
    // to 1. The generation 0 is raised to 1 as well.
    EXPECT_EQ(stuck->autoExpansion, 1);
    EXPECT_EQ(stuck->poolID, 1);
    EXPECT_TRUE(tw.log().Contains("Weapons/Stuck")) << tw.log().Text();
}

TEST_F(WeaponFixture, ASingleShotPutsEveryProjectileOutInTheSameFrameFannedEvenly) {
    weapon->bullets = 3;
    weapon->evenInnacuracy = true;
    // A spread of 30 degrees shared evenly by three projectiles gives -15, 0 and 15.
    weapon->innacuracy = {0, 30, 0};
    weapon->reverseSweep = true; // only bursts run the other way
    weapon->screenShake = 0.5f;
    EXPECT_FLOAT_EQ(Fire(), 0.5f);
    auto shots = Flying();
    ASSERT_EQ(shots.size(), 3u);
    ExpectAngles(Yaws(shots), {-15, 0, 15});
    EXPECT_EQ(Count("Flash"), 1) << "one fire effect per shot";
    EXPECT_EQ(Count("NewWeapon Projectile"), 3);
}

TEST_F(WeaponFixture, ABurstFiresEachProjectileOnItsOwnDelayWithItsOwnLookAndShake) {
    weapon->burst = true;
    weapon->bullets = 2;
    weapon->bulletsPerBurst = 3;
    weapon->burstDelay = 0.1f;
    weapon->evenInnacuracy = true;
    weapon->innacuracy = {0, 30, 0};
    weapon->reverseSweep = true;
    weapon->screenShake = 0.3f;
    GameObject* camera = GameObject::Create("Camera");
    auto* cc = camera->AddComponent<TweCameraControl>();
    tw.Step();
    weapon->FireWeapon(gun->transform(), cc);

    auto spawns = gun->GetComponents<TweBurstSpawn>();
    // Two bullets with three projectiles each make six spawners. The index modulo 3 is the place
    // in the burst, so the delays run 0, 0.1, 0.2 and then start again.
    ASSERT_EQ(spawns.size(), 6u);
    for (size_t i = 0; i < spawns.size(); ++i) {
        EXPECT_EQ(spawns[i]->bulletNum, static_cast<int>(i % 3));
        EXPECT_FLOAT_EQ(spawns[i]->burstTime, 0.1f * static_cast<float>(i % 3));
    }
    EXPECT_EQ(Count("Flash"), 0) << "nothing plays at the moment of the call";
    EXPECT_EQ(camera->transform().localPosition(), Vector3::zero());
    EXPECT_TRUE(Projectiles().empty());

    struct Frame {
        double seconds;
        size_t flying;
    };
    // The delay-0 pair leaves on the next frame, the others 0.1 s apart.
    for (Frame f : {Frame{0.02, 2}, Frame{0.1, 4}, Frame{0.1, 6}}) {
        tw.StepSeconds(f.seconds);
        EXPECT_EQ(Flying().size(), f.flying);
        EXPECT_EQ(Count("Flash"), static_cast<int>(f.flying)) << "one fire effect per projectile";
    }
    EXPECT_NE(camera->transform().localPosition(), Vector3::zero()) << "each projectile shakes the camera";
    // Each spawner must be gone once it has fired, or they would pile up on the gun.
    EXPECT_TRUE(gun->GetComponents<TweBurstSpawn>().empty());
    auto shots = Flying();
    std::vector<float> yaws = Yaws(shots);
    // The reversed sweep starts at +15. Both bullets fire the same place of the burst together, so
    // the angles come in pairs.
    ExpectAngles(yaws, {15, 15, 0, 0, -15, -15});
}

TEST_F(WeaponFixture, ThePoolGrowsWhenEmptyAndOnlyItsCurrentGenerationComesBack) {
    weapon->poolSize = 2;
    weapon->autoExpansion = 3;
    weapon->lifetime = 0.1f;
    weapon->CreatePool();
    EXPECT_EQ(weapon->poolID, 3) << "a pool re-creation advances the generation twice";
    EXPECT_EQ(weapon->objectPool.size(), 2u);
    weapon->bullets = 3;
    // Two shots drain the pool, the third finds it empty and adds 3, and taking one of those
    // leaves 2.
    Fire();
    EXPECT_EQ(Flying().size(), 3u);
    EXPECT_EQ(weapon->objectPool.size(), 2u) << "the empty queue grew by 3, one is left after the third";

    // The three shots are still in the air when the generation changes, so none of them may enter
    // the new queue of 2.
    weapon->CreatePool();
    tw.StepSeconds(0.2);
    EXPECT_TRUE(Projectiles().empty());
    EXPECT_EQ(weapon->objectPool.size(), 2u) << "projectiles of the old generation are destroyed";

    // The same three shots again grow the pool from 2 to 5, this time with no change of generation
    // during the flight.
    Fire();
    tw.StepSeconds(0.2);
    EXPECT_EQ(weapon->objectPool.size(), 5u) << "all three of this generation came back";

    // Pooled projectiles can go with their scene; the queue passes over them.
    for (auto& p : weapon->objectPool) Destroy(p.get());
    tw.Step();
    weapon->bullets = 1;
    // The five queued entries are dead now. All are skipped, 3 new ones are made and one of them
    // is fired.
    Fire();
    EXPECT_EQ(Flying().size(), 1u);
    EXPECT_EQ(weapon->objectPool.size(), 2u) << "grown by 3 once the dead entries were passed over";

    // At its highest value the generation wraps round to 1 and not to 0, which is no valid
    // generation.
    weapon->poolID = TweWeapon::kMaxPoolID;
    weapon->DeletePool();
    EXPECT_EQ(weapon->poolID, 1);
    EXPECT_TRUE(weapon->objectPool.empty());
}

TEST_F(WeaponFixture, AWeaponWithoutAPoolMakesAndDestroysItsProjectiles) {
    weapon->usePool = false;
    weapon->lifetime = 0.1f;
    Fire();
    ASSERT_EQ(Flying().size(), 1u);
    // The life of 0.1 s is over, and the projectile must not have slipped into the queue on its
    // way out.
    tw.StepSeconds(0.2);
    EXPECT_TRUE(Projectiles().empty());
    EXPECT_TRUE(weapon->objectPool.empty());
    EXPECT_EQ(Count("Puff"), 1) << "it fizzled at the end of its life";
}

} // namespace game::test
