#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/weapons/WeaponFixture.h"

// Rounds against walls and crates whatever the gap a frame leaves between them: the frame may
// end exactly touching a surface, a hair short of it or a hair into it.
namespace game::test {

using namespace engine;

namespace {

constexpr float kRadius = 0.25f;
constexpr int kFramesToTheFace = 25; // at 12 units a second, 0.24 a frame

// A round of radius 0.25 at 12 units a second along +z.
struct SurfaceRange : WeaponRange {
    SurfaceRange() {
        weapon->hitboxRadius = kRadius;
        weapon->initalForwardSpeed = 12;
        weapon->lifetime = 5;
        weapon->damageTags = {"Crate"};
        weapon->breakOnHit = false;
    }
    // Where the round's centre is at the end of frame `frames` of a flight through empty space:
    // the same sums as the flight beside a crate, to the last bit.
    static float CentreAfter(int frames) {
        SurfaceRange probe;
        probe.Fire();
        probe.tw.Step(frames);
        return probe.Flying().at(0)->transform().position().z;
    }
    // Rounds bounce off crates, at most `times` times each.
    void Bouncing(int times) {
        weapon->bounce = true;
        weapon->bounces = times;
        weapon->bounceTags = {"Crate"};
    }
    // A crate 1.5 deep whose near face is at z = face.
    TweEnemyStatConrol* Crate(const char* name, float face, float facing = 1) {
        GameObject* crate = Wall(name, "Crate", {0, 0, facing * (face + 0.75f)}, {2, 2, 1.5f});
        auto* stats = crate->AddComponent<TweEnemyStatConrol>();
        stats->enemyHP = 100;
        return stats;
    }
    // Steps until the round is spent or `frames` have passed; the farthest its centre went along
    // z either way.
    struct Reach {
        float most = 0, least = 0;
    };
    Reach Fly(int frames) {
        Reach r;
        for (int i = 0; i < frames && !Flying().empty(); ++i) {
            tw.Step();
            for (TweProjectileControl* p : Flying()) {
                r.most = std::max(r.most, p->transform().position().z);
                r.least = std::min(r.least, p->transform().position().z);
            }
        }
        return r;
    }
};

struct Gap {
    const char* name;
    float gap; // from the sphere at the end of the frame to the face; below 0, into it
};
const Gap kGaps[] = {{"ExactlyTouching", 0},
                     {"ATenthOfAMillimetreShort", 1e-4f},
                     {"AMillimetreShort", 1e-3f},
                     {"AMillimetreIn", -1e-3f},
                     {"ATenthOfAMillimetreIn", -1e-4f}};

} // namespace

TEST(ProjectileSurfaces, ARoundBreaksOnACrateAndHurtsItOnceWhateverTheGapAFrameEndsAt) {
    const float end = SurfaceRange::CentreAfter(kFramesToTheFace);
    for (const Gap& g : kGaps) {
        SCOPED_TRACE(g.name);
        SurfaceRange f;
        f.weapon->breakTags = {"Crate"};
        const float face = end + kRadius + g.gap;
        TweEnemyStatConrol* crate = f.Crate("Crate", face);
        f.Fire();
        const SurfaceRange::Reach r = f.Fly(200);
        EXPECT_TRUE(f.Flying().empty()) << "it broke on the crate";
        EXPECT_EQ(f.Count("Shatter"), 1);
        EXPECT_LE(r.most, face - kRadius + 2e-3f) << "it never went into the crate";
        EXPECT_FLOAT_EQ(crate->enemyHP, 99) << "one hit, one damage";
    }
}

TEST(ProjectileSurfaces, ARoundBouncesOffAWallWhateverTheGapAFrameEndsAt) {
    const float end = SurfaceRange::CentreAfter(kFramesToTheFace);
    for (const Gap& g : kGaps) {
        SCOPED_TRACE(g.name);
        SurfaceRange f;
        f.Bouncing(1);
        const float face = end + kRadius + g.gap;
        TweEnemyStatConrol* crate = f.Crate("Wall", face);
        f.Fire();
        const SurfaceRange::Reach r = f.Fly(kFramesToTheFace + 3);
        ASSERT_EQ(f.Flying().size(), 1u);
        EXPECT_EQ(f.Count("Spark"), 1);
        EXPECT_LT(f.Flying()[0]->transform().forward().z, 0) << "it came back off the wall";
        EXPECT_LE(r.most, face - kRadius + 2e-3f);
        EXPECT_FLOAT_EQ(crate->enemyHP, 99);
    }
}

// Two walls the same distance either side of the gun, so that the way back ends its frames as
// close to the second wall as the way out did to the first.
TEST(ProjectileSurfaces, ARoundBouncingBetweenTwoWallsStaysBetweenThem) {
    const float end = SurfaceRange::CentreAfter(kFramesToTheFace);
    for (const Gap& g : kGaps) {
        SCOPED_TRACE(g.name);
        SurfaceRange f;
        f.Bouncing(1000);
        const float face = end + kRadius + g.gap;
        TweEnemyStatConrol* front = f.Crate("Front", face);
        TweEnemyStatConrol* back = f.Crate("Back", face, -1);
        f.Fire();
        const SurfaceRange::Reach r = f.Fly(190); // 45.6 units: out 6, then four crossings of 11.5
        EXPECT_EQ(f.Flying().size(), 1u);
        EXPECT_EQ(f.Count("Spark"), 4);
        EXPECT_LE(r.most, face - kRadius + 2e-3f);
        EXPECT_GE(r.least, -face + kRadius - 2e-3f);
        EXPECT_FLOAT_EQ(front->enemyHP, 98) << "once per bounce";
        EXPECT_FLOAT_EQ(back->enemyHP, 98);
    }
}

} // namespace game::test
