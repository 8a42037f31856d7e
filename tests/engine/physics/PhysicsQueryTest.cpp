#include "PhysicsFixture.h"

#include "engine/core/Time.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/AllocationCounter.h"

namespace physics_test {

namespace {

// Three unit boxes on the x axis at 2, 5 and 8; the middle one on layer 3.
struct Row : PhysicsFixture {
    // Member initialisers run after the base class is built, so the world already exists here. The
    // boxes are 1 m wide, which puts their faces towards the origin at 1.5, 4.5 and 7.5.
    GameObject* near = Box("Near", {2, 0, 0});
    GameObject* middle = Box("Middle", {5, 0, 0});
    GameObject* far = Box("Far", {8, 0, 0});
    Row() { middle->SetLayer(3); }
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.gameObject()->name);
        return out;
    }
};

struct RayCase {
    const char* name;
    Vector3 origin, direction;
    float maxDistance;
    int mask;
    // Nearest first, with the distances in the same order. Both lists empty means that the ray
    // must miss.
    std::vector<std::string> hits;
    std::vector<float> distances;
};
void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

class RayCasts : public Row, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayCasts, FindEveryHitAndTheNearest) {
    const RayCase& c = GetParam();
    auto all = Physics::RaycastAll(c.origin, c.direction, c.maxDistance, c.mask);
    EXPECT_EQ(Names(all), c.hits);
    // Bounded by both lists, because a mismatch in the names above does not stop the test.
    for (size_t i = 0; i < c.distances.size() && i < all.size(); ++i)
        EXPECT_NEAR(all[i].distance, c.distances[i], 1e-3f) << c.hits[i];
    RaycastHit nearest;
    bool hit = Physics::Raycast(c.origin, c.direction, nearest, c.maxDistance, c.mask);
    // Ends the test on a mismatch, so that front() below is not called on an empty list.
    ASSERT_EQ(hit, !c.hits.empty());
    if (hit) {
        EXPECT_EQ(nearest.gameObject()->name, c.hits.front());
        EXPECT_NEAR(nearest.distance, c.distances.front(), 1e-3f);
        // Distance counts metres along the normalised direction, whatever length was passed: from
        // x = 20 along {-2, 0, 0}, 11.5 leads to 8.5, the face of Far on that side.
        Vector3 expected = c.origin + c.direction.normalized() * nearest.distance;
        EXPECT_NEAR(Vector3::Distance(nearest.point, expected), 0, 1e-3f);
        EXPECT_NEAR(Vector3::Dot(nearest.normal, c.direction.normalized()), -1, 1e-3f);
    }
}

const float kInf = Physics::kInfinity;
const int kAll = Physics::kAllLayers;

// A ray that starts inside a box does not report that box: from x = 2 inside Near the first hit is
// Middle at 4.5 - 2 = 2.5. Bit n of a mask stands for layer n, so ~(1 << 3) leaves out Middle. A
// zero direction, a NaN origin and a negative distance find nothing.
INSTANTIATE_TEST_SUITE_P(
    Physics, RayCasts,
    ::testing::Values(
        RayCase{
            "AllInOrder", {0, 0, 0}, {1, 0, 0}, kInf, kAll, {"Near", "Middle", "Far"}, {1.5f, 4.5f, 7.5f}},
        RayCase{"BackwardsFromTheFar",
                {20, 0, 0},
                {-2, 0, 0},
                kInf,
                kAll,
                {"Far", "Middle", "Near"},
                {11.5f, 14.5f, 17.5f}},
        RayCase{"MaxDistance", {0, 0, 0}, {1, 0, 0}, 5, kAll, {"Near", "Middle"}, {1.5f, 4.5f}},
        RayCase{"LayerMask", {0, 0, 0}, {1, 0, 0}, kInf, ~(1 << 3), {"Near", "Far"}, {1.5f, 7.5f}},
        RayCase{"OnlyLayer3", {0, 0, 0}, {1, 0, 0}, kInf, 1 << 3, {"Middle"}, {4.5f}},
        RayCase{"StartsInside", {2, 0, 0}, {1, 0, 0}, kInf, kAll, {"Middle", "Far"}, {2.5f, 5.5f}},
        RayCase{"Misses", {0, 2, 0}, {1, 0, 0}, kInf, kAll, {}, {}},
        RayCase{"ZeroDirection", {0, 0, 0}, {0, 0, 0}, kInf, kAll, {}, {}},
        RayCase{"NotFinite", {std::numeric_limits<float>::quiet_NaN(), 0, 0}, {1, 0, 0}, kInf, kAll, {}, {}},
        RayCase{"NegativeDistance", {0, 0, 0}, {1, 0, 0}, -1, kAll, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// An explicit Ignore or Collide beats the global setting, whether that is on or off; without the
// argument the setting decides.
TEST_F(Row, TriggersFollowTheSettingUnlessAsked) {
    near->GetComponent<BoxCollider>()->isTrigger = true;
    Physics::SyncTransforms();
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, Vector3::right())).front(), "Near")
        << "queries hit triggers by default";
    EXPECT_EQ(
        Names(Physics::RaycastAll({0, 0, 0}, Vector3::right(), kInf, kAll, QueryTriggerInteraction::Ignore))
            .front(),
        "Middle");
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, Vector3::right())).front(), "Middle");
    EXPECT_EQ(
        Names(Physics::RaycastAll({0, 0, 0}, Vector3::right(), kInf, kAll, QueryTriggerInteraction::Collide))
            .front(),
        "Near");
    // Near's face at 1.5 is in reach but belongs to a trigger, which the setting now hides, and
    // Middle's at 4.5 lies beyond the 2 m.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::right(), 2, Physics::kDefaultRaycastLayers));
}

// The mask used when none is passed leaves out layer 2, so the ray goes on to Middle.
TEST_F(Row, DefaultMaskSkipsIgnoreRaycast) {
    near->SetLayer(2);
    tw.Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::right(), hit));
    EXPECT_EQ(hit.gameObject(), middle);
}

TEST_F(Row, SphereSweepReportsInitialOverlapsAtDistanceZero) {
    // The sphere starts inside Near and touches Middle and Far on the way.
    auto hits = Physics::SphereCastAll({2.2f, 0.3f, 0}, 0.5f, Vector3::right(), 10);
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"Near", "Middle", "Far"}));
    // Nothing is measured for a collider the sphere already overlaps: distance 0, point at the
    // world origin and a normal straight against the sweep. Code that needs the real contact
    // cannot take it from such a hit.
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_EQ(hits[0].point, Vector3::zero());
    EXPECT_EQ(hits[0].normal, Vector3::left());
    // The distance is how far the sphere's centre travels. It stops one radius before Middle's
    // face, at 4.5 - 0.5 = 4.0, which is 1.8 from 2.2.
    EXPECT_NEAR(hits[1].distance, 5 - 0.5f - 0.5f - 2.2f, 1e-3f);
    EXPECT_NEAR(hits[1].point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hits[1].normal.x, -1, 1e-3f);
    EXPECT_NEAR(hits[2].distance, 8 - 1 - 2.2f, 1e-3f);

    RaycastHit first;
    ASSERT_TRUE(Physics::SphereCast({2.2f, 0.3f, 0}, 0.5f, Vector3::right(), first, 10));
    EXPECT_EQ(first.gameObject(), near);
    EXPECT_EQ(first.distance, 0);
    ASSERT_TRUE(Physics::SphereCast({-3, 0, 0}, 0.5f, Vector3::right(), first, 10));
    EXPECT_EQ(first.gameObject(), near);
    EXPECT_NEAR(first.distance, 4, 1e-3f);

    // Grazing past: the sweep touches what passes within its radius.
    EXPECT_EQ(Names(Physics::SphereCastAll({0, 0.9f, 0}, 0.5f, Vector3::right(), 10)).size(), 3u);
    // The tops of the boxes are at 0.5. At height 0.9 the sphere reaches down to 0.4 and grazes
    // them; at 1.1 it reaches 0.6 and passes above.
    EXPECT_TRUE(Physics::SphereCastAll({0, 1.1f, 0}, 0.5f, Vector3::right(), 10).empty());
    EXPECT_EQ(Names(Physics::SphereCastAll({2, 0, 0}, 0.5f, Vector3::right(), 0)),
              (std::vector<std::string>{"Near"}))
        << "a sweep of length 0 is an overlap test";
}

// A sphere put down a hair from a face, on either side of it: where a sweep stopped short, or
// where rounding left it. Heading into the face it meets it on the way, at more than 0 (0 is for
// colliders it starts in); along it or away from it, it never does.
TEST_F(PhysicsFixture, ASphereStartingAHairFromAFaceMeetsItOnlyHeadingIntoIt) {
    Box("Crate", {0, 0, 7}, {2, 2, 1.5f}); // its near face at z = 6.25
    const struct Case {
        const char* name;
        float gap; // from the sphere to the face; below 0, into it
    } cases[] = {{"Touching", 0},           {"ATenthOfAMillimetreOff", 1e-4f}, {"HalfAMillimetreOff", 5e-4f},
                 {"AMillimetreOff", 1e-3f}, {"TwoMillimetresOff", 2e-3f},      {"AHairIn", -2e-5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 at{0, 0, 6.25f - 0.25f - c.gap};
        auto hits = Physics::SphereCastAll(at, 0.25f, Vector3::forward(), 0.24f);
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_GT(hits[0].distance, 0);
        EXPECT_NEAR(hits[0].distance, std::max(c.gap, 0.0f), 2e-5f);
        EXPECT_NEAR(hits[0].point.z, 6.25f, 1e-4f);
        EXPECT_NEAR(hits[0].normal.z, -1, 1e-4f);
        // Slantwise, the gap is longer along the sweep.
        const Vector3 slant = Quaternion::Euler(0, 60, 0) * Vector3::forward();
        hits = Physics::SphereCastAll(at, 0.25f, slant, 0.24f);
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_NEAR(hits[0].distance, std::max(c.gap, 0.0f) * 2, 4e-5f);
        EXPECT_GT(hits[0].distance, 0);
        for (Vector3 away : {Vector3::back(), Vector3::right(), Vector3::up()})
            EXPECT_TRUE(Physics::SphereCastAll(at, 0.25f, away, 0.24f).empty()) << away.x << away.y << away.z;
    }
    // Too slanted to reach the face within its length: it never gets there.
    const Vector3 grazing = Quaternion::Euler(0, 89.9f, 0) * Vector3::forward();
    EXPECT_TRUE(Physics::SphereCastAll({0, 0, 6.25f - 0.25f - 5e-4f}, 0.25f, grazing, 0.24f).empty());
}

// The frame's sweep that ends a hair short of a face, and the next one from there: one of the
// two meets the face, whatever the hair; none passes into it unseen.
TEST_F(PhysicsFixture, SweepsEndToEndNeverPassAFace) {
    GameObject* crate = Box("Crate", {0, 0, 7}, {2, 2, 1.5f});
    for (float gap : {0.0f, 1e-6f, 1e-5f, 1e-4f, 1e-3f, -1e-6f, -1e-5f, -1e-4f}) {
        SCOPED_TRACE(gap);
        const float end = 6.25f - 0.25f - gap;
        auto first = Physics::SphereCastAll({0, 0, end - 0.24f}, 0.25f, Vector3::forward(), 0.24f);
        auto second = Physics::SphereCastAll({0, 0, end}, 0.25f, Vector3::forward(), 0.24f);
        const bool met =
            (!first.empty() && first[0].distance > 0) || (!second.empty() && second[0].distance > 0);
        EXPECT_TRUE(met);
        for (const auto& h : second) EXPECT_EQ(h.gameObject(), crate);
    }
}

// A zero direction, a negative radius and NaN values are answered with no hits and without an
// error in the log.
TEST_F(Row, SphereSweepRefusesBadInput) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(Physics::SphereCastAll({0, 0, 0}, 0.5f, Vector3::zero(), 10).empty());
    EXPECT_TRUE(Physics::SphereCastAll({0, 0, 0}, -1, Vector3::right(), 10).empty());
    EXPECT_TRUE(Physics::SphereCastAll({0, 0, 0}, nan, Vector3::right(), 10).empty());
    EXPECT_TRUE(Physics::SphereCastAll({0, 0, 0}, 0.5f, Vector3::right(), nan).empty());
    EXPECT_TRUE(Physics::OverlapSphere({nan, 0, 0}, 1).empty());
    EXPECT_EQ(Names(Physics::SphereCastAll({0, 0, 0}, 0, Vector3::right(), 10)).size(), 3u)
        << "radius 0 is a ray";
    EXPECT_EQ(tw.log().Count(LogLevel::Error), 0);
}

// Both colliders sit on children of one kinematic body. Each must come back as its own hit under
// its own name, while rigidbody() leads to the body on the parent. Front's distance is 2 - 0.5 -
// 0.25 = 1.25.
TEST_F(PhysicsFixture, SphereSweepSeesThePartsOfABody) {
    GameObject* cart = Make("Cart", {0, 0, 0});
    auto* rb = cart->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    for (float z : {2.0f, 4.0f}) {
        GameObject* part = tw.world().CreateGameObject(z < 3 ? "Front" : "Back", &cart->transform());
        part->transform().SetLocalPosition({0, 0, z});
        part->AddComponent<BoxCollider>();
    }
    auto hits = Physics::SphereCastAll({0, 0, 0}, 0.25f, Vector3::forward(), 10);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->name(), "Front");
    EXPECT_NEAR(hits[0].distance, 1.25f, 1e-3f);
    EXPECT_EQ(hits[1].collider->name(), "Back");
    EXPECT_EQ(hits[1].rigidbody(), rb);
}

// Forty boxes along the x axis, one every 2 m from x = 2, made in a shuffled order so that
// Bullet finds them in no particular order.
struct LongRow : PhysicsFixture {
    static constexpr int kBoxes = 40;
    LongRow() {
        for (int i = 0; i < kBoxes; ++i) {
            // 17 and 40 share no factor, so k takes each value from 0 to 39 once: 0, 17, 34, 11
            // and so on.
            const int k = (i * 17) % kBoxes;
            Box("B" + std::to_string(k), {2.0f + 2.0f * static_cast<float>(k), 0, 0});
        }
        tw.Step();
    }
    static std::vector<std::string> InOrder() {
        std::vector<std::string> out;
        for (int k = 0; k < kBoxes; ++k) out.push_back("B" + std::to_string(k));
        return out;
    }
};

TEST_F(LongRow, ManyHitsComeNearestFirst) {
    EXPECT_EQ(Row::Names(Physics::RaycastAll({0, 0, 0}, Vector3::right())), InOrder());
    std::vector<RaycastHit> hits(3); // what was in it goes
    // The return value is the number of hits, and the vector is resized to it, here from 3 to 40.
    EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.25f, Vector3::right(), hits), kBoxes);
    EXPECT_EQ(Row::Names(hits), InOrder());
    // Starting inside the first box: it comes first at distance 0, the rest in order.
    EXPECT_EQ(Physics::SphereCastNonAlloc({2, 0, 0}, 0.25f, Vector3::right(), hits), kBoxes);
    EXPECT_EQ(Row::Names(hits), InOrder());
    EXPECT_EQ(hits.front().distance, 0);
    for (size_t i = 2; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
}

// Casting every frame reuses the scene's buffers and the caller's results: once they have grown,
// the queries that hand back no new memory leave the heap alone.
TEST_F(LongRow, NonAllocatingQueriesLeaveTheHeapAlone) {
    // A character walking on a floor below the row.
    GameObject* walker = Make("Walker", {0, -2, 3});
    Floor(-3);
    auto* cc = walker->AddComponent<CharacterController>();
    std::vector<RaycastHit> hits;
    RaycastHit hit;
    int found = 0;
    auto cast = [&] {
        // The starts lie in front of the row, inside its first box, and further back at height
        // 0.4, where ray and sphere still meet the boxes.
        for (Vector3 from : {Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(-5, 0.4f, 0)}) {
            found += Physics::SphereCastNonAlloc(from, 0.25f, Vector3::right(), hits);
            found += Physics::SphereCast(from, 0.25f, Vector3::right(), hit);
            found += Physics::Raycast(from, Vector3::right(), hit);
        }
        found += Physics::SphereCastNonAlloc({2, 0, 0}, 0.25f, Vector3::right(), hits, 0);
        cc->Move({0.01f, -0.02f, 0});
    };
    // This round runs outside the count so that the buffers can grow; its hits are then taken out
    // of the total.
    cast();
    found = 0;
    EXPECT_EQ(test::AllocationCounter::During([&] {
                  for (int i = 0; i < 50; ++i) cast();
              }),
              0);
    // A round finds 127: three sweeps with 40 hits each, three SphereCasts and three Raycasts that
    // add 1 for true, and the sweep of length 0 that finds the first box alone.
    EXPECT_EQ(found, 50 * (3 * kBoxes + 3 + 3 + 1));
    // This query returns a new vector and so must allocate; a counter stuck at 0 would otherwise
    // pass the check above.
    EXPECT_GT(test::AllocationCounter::During([] {
                  Physics::SphereCastAll({0, 0, 0}, 0.25f, Vector3::right());
              }),
              0)
        << "the counter sees allocations in this test binary";
}

struct OverlapCase {
    const char* name;
    Vector3 center;
    float radius;
    // In alphabetical order, because the test sorts what it finds.
    std::vector<std::string> found;
};
void PrintTo(const OverlapCase& c, std::ostream* os) {
    *os << c.name;
}

class Overlaps : public PhysicsFixture, public ::testing::WithParamInterface<OverlapCase> {
protected:
    void SetUp() override {
        // A ball of radius 1 (0.5 scaled by 2) at the origin, a box turned 45° at x = 5 and a
        // capsule standing at x = -5.
        GameObject* ball = Make("Ball", {0, 0, 0});
        ball->transform().SetLocalScale({2, 2, 2});
        ball->AddComponent<SphereCollider>();
        GameObject* box = Box("Box", {5, 0, 0});
        box->transform().SetEulerAngles({0, 45, 0});
        GameObject* capsule = Make("Capsule", {-5, 0, 0});
        auto* c = capsule->AddComponent<CapsuleCollider>();
        // The height includes both caps, so the capsule ends at y = 2: a sphere of radius 0.3
        // touches it from 2.2 and misses it from 2.4.
        c->height = 4;
        c->radius = 0.5f;
        tw.Step();
    }
};

TEST_P(Overlaps, FindWhatTheSphereTouches) {
    const OverlapCase& c = GetParam();
    std::vector<std::string> found;
    for (Collider* col : Physics::OverlapSphere(c.center, c.radius)) found.push_back(col->name());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, Overlaps,
    ::testing::Values(OverlapCase{"InsideTheBall", {0.5f, 0, 0}, 0.1f, {"Ball"}},
                      OverlapCase{"JustOutsideTheScaledBall", {1.25f, 0, 0}, 0.2f, {}},
                      OverlapCase{"JustInsideTheScaledBall", {1.15f, 0, 0}, 0.2f, {"Ball"}},
                      // The turned box reaches √0.5 ≈ 0.707 along x, not 0.5.
                      OverlapCase{"TurnedBoxCorner", {5.8f, 0, 0}, 0.15f, {"Box"}},
                      OverlapCase{"PastTheTurnedBoxCorner", {5.9f, 0, 0}, 0.15f, {}},
                      OverlapCase{"CapsuleCap", {-5, 2.2f, 0}, 0.3f, {"Capsule"}},
                      OverlapCase{"AboveTheCapsule", {-5, 2.4f, 0}, 0.3f, {}},
                      OverlapCase{"CapsuleSide", {-4.3f, 1, 0}, 0.3f, {"Capsule"}},
                      OverlapCase{"Everything", {0, 0, 0}, 6, {"Ball", "Box", "Capsule"}},
                      OverlapCase{"NegativeRadius", {0, 0, 0}, -1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, QueriesSeeNewAndMovedColliders) {
    // No step runs between creating or moving the box and the queries that follow, so these have
    // to work with the current transforms.
    GameObject* box = Box("Box", {0, 0, 3});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward())) << "a collider made this frame is found";
    box->transform().SetPosition({0, 5, 3});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward())) << "a move counts at once";
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::forward()));
    Destroy(box);
    // Destroy takes effect at the end of the frame, so a step is needed before the box is gone.
    tw.Step();
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::forward()));
}

// In slow motion fixed steps come every fifth frame; a sweep between them must still find a static
// collider, a kinematic body and a collider carried by a moved parent where scripts put them.
TEST_F(PhysicsFixture, SweepsSeeScriptMovesBetweenStepsInSlowMotion) {
    // A frame of 0.02 s now adds 0.004 s of game time, so five frames make up one fixed step.
    Time::SetTimeScale(0.2f);
    GameObject* wall = Box("Wall", {0, 0, 3});
    GameObject* mover = Box("Mover", {0, 2, 3});
    auto* body = mover->AddComponent<Rigidbody>();
    body->isKinematic = true;
    GameObject* parent = Make("Parent", {0, 4, 3});
    GameObject* child = Box("Child", {0, 4, 3});
    child->transform().SetParent(&parent->transform());
    // A collider added below objects that were parented first.
    GameObject* holder = Make("Holder", {0, 6, 3});
    GameObject* hand = Make("Hand", {0, 6, 3});
    hand->transform().SetParent(&holder->transform());
    hand->AddComponent<BoxCollider>();
    const int64_t steps = PhysicsWorld::For(World::Current()).scene().stepCount();
    for (int frame = 1; frame <= 9; ++frame) {
        // Moving 2 m a frame is more than half the box plus the sphere's radius, 0.7 m, so a sweep
        // at the last place passes clear of the new one.
        const float x = 2.0f * static_cast<float>(frame);
        wall->transform().SetPosition({x, 0, 3});
        mover->transform().SetPosition({x, 2, 3});
        parent->transform().SetPosition({x, 4, 3});
        holder->transform().SetPosition({x, 6, 3});
        // The height picks the object: 0 the wall, 2 the kinematic body, 4 the child of the moved
        // parent, 6 the collider on Hand. They are 2 m apart, so a sweep can meet one box at most.
        for (float y : {0.0f, 2.0f, 4.0f, 6.0f}) {
            auto hits = Physics::SphereCastAll({x, y, 0}, 0.2f, Vector3::forward(), 10);
            ASSERT_EQ(hits.size(), 1u) << "frame " << frame << ", y " << y;
            // From z = 0 to the box's face at 2.5, less the radius: 3 - 0.5 - 0.2 = 2.3.
            EXPECT_NEAR(hits[0].distance, 2.3f, 1e-3f);
            EXPECT_TRUE(Physics::SphereCastAll({x - 2, y, 0}, 0.2f, Vector3::forward(), 10).empty())
                << "nothing is left where it was last frame";
        }
        tw.Step();
    }
    // Nine frames hold 1.8 fixed steps, so at most 2 may run. With more, the sweeps would no
    // longer show that moves count between steps.
    EXPECT_LE(PhysicsWorld::For(World::Current()).scene().stepCount() - steps, 2) << "steps were rare";
}

} // namespace

} // namespace physics_test
