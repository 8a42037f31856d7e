/*
 * Runs small scenes through the physics step and checks where bodies end up, how fast they move
 * and what they report. The fixture builds objects and advances time by single steps or by
 * seconds, so a test sets up its scene, lets time pass and then reads transforms, velocities, ray
 * hits or the log. Parameterized suites feed tables of cases through one body of checks, and the
 * plain tests cover kinematic bodies, compound bodies, bad input and stopped time. Several tests
 * compare with exact equality, because there the body must not have moved at all.
 */
#include "PhysicsFixture.h"

namespace physics_test {

namespace {

// One shape to drop: make adds the collider to an object that has none yet, and restHeight is the
// y its centre must settle at, which is the shape's half height above a floor whose top is at 0.
struct RestCase {
    const char* name;
    Collider* (*make)(GameObject*);
    float restHeight;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name in place of
// the raw bytes of the struct.
void PrintTo(const RestCase& c, std::ostream* os) {
    *os << c.name;
}

class DroppedShapes : public PhysicsFixture, public ::testing::WithParamInterface<RestCase> {};

TEST_P(DroppedShapes, ComeToRestOnTheFloor) {
    const RestCase& c = GetParam();
    Floor();
    GameObject* go = Make("Dropped", {0, 5, 0});
    c.make(go);
    auto* rb = go->AddComponent<Rigidbody>();
    Seconds(2);
    EXPECT_NEAR(go->transform().position().y, c.restHeight, 0.03f);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    // The height is checked again after the body has had time to sleep, so a slow sink or creep
    // after the first check would show.
    Seconds(3);
    EXPECT_TRUE(rb->IsSleeping()) << "a body at rest falls asleep";
    EXPECT_NEAR(go->transform().position().y, c.restHeight, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(Physics, DroppedShapes,
                         ::testing::Values(RestCase{"Sphere",
                                                    [](GameObject* g) -> Collider* {
                                                        return g->AddComponent<SphereCollider>();
                                                    },
                                                    0.5f},
                                           RestCase{"Box",
                                                    [](GameObject* g) -> Collider* {
                                                        auto* b = g->AddComponent<BoxCollider>();
                                                        // A box 0.4 high rests with its centre at 0.2; the
                                                        // other two sides are wider, so it lands on a broad
                                                        // face.
                                                        b->size = {1, 0.4f, 1};
                                                        return b;
                                                    },
                                                    0.2f},
                                           RestCase{"LyingCapsule",
                                                    [](GameObject* g) -> Collider* {
                                                        auto* c = g->AddComponent<CapsuleCollider>();
                                                        // Direction 0 lays the capsule down, so it rests on
                                                        // its radius of 0.5 and not on one of its ends.
                                                        c->direction = 0;
                                                        return c;
                                                    },
                                                    0.5f},
                                           RestCase{"ScaledSphere",
                                                    [](GameObject* g) -> Collider* {
                                                        // The scale is in place before the collider is
                                                        // added. A default sphere rests at 0.5, so three
                                                        // times the size must rest at 1.5.
                                                        g->transform().SetLocalScale({3, 3, 3});
                                                        return g->AddComponent<SphereCollider>();
                                                    },
                                                    1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A bomb on a scale tween: the sphere grows with the object's scale, and a body asleep on the floor
// wakes to rise with it.
class GrowingSphere : public PhysicsFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(GrowingSphere, LiftsItsBody) {
    const bool asleep = GetParam();
    Floor();
    Rigidbody* ball = Ball("Bomb", {0, 0.5f, 0});
    // Three seconds are enough for the ball to fall asleep and half a second is not; the ASSERT on
    // IsSleeping below stops the test if that ever changes, since both cases would then cover the
    // same path.
    Seconds(asleep ? 3 : 0.5);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    ASSERT_EQ(ball->IsSleeping(), asleep);
    // The scale climbs from 1.02 to 2 in fifty steps, so the radius goes from 0.5 to 1 and the
    // centre must end at 1.0. Growing a little per step lets the contact push the body up
    // gradually.
    for (int i = 1; i <= 50; ++i) {
        float s = 1 + i / 50.0f;
        ball->transform().SetLocalScale({s, s, s});
        tw.Step();
    }
    Seconds(0.5);
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(Physics, GrowingSphere, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Asleep" : "Awake"); });

// The expected velocities follow from the mode: Impulse divides by mass (4 / 2 = 2),
// VelocityChange is taken as it is (-3), Force uses mass and time (100 / 2 * 0.02 = 1), and
// Acceleration uses time alone (50 * 0.02 = 1).
struct ForceCase {
    const char* name;
    ForceMode mode;
    Vector3 force;
    Vector3 velocityAfterOneStep; // for a body of mass 2, steps of 0.02 s
};
void PrintTo(const ForceCase& c, std::ostream* os) {
    *os << c.name;
}

class ForceModes : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, MoveTheBodyAlongTheForce) {
    const ForceCase& c = GetParam();
    Rigidbody* rb = Ball("Ball", {0, 3, 0}, 0.5f, 2);
    // Without gravity the velocity after the push comes from the push alone, so it can be compared
    // on all three axes.
    rb->useGravity = false;
    rb->angularDrag = 0;
    tw.Step();
    // The push is given once and one step follows, so Force and Acceleration act for a single step
    // of 0.02 s. A second step here would double their result if the push were kept.
    rb->AddForce(c.force, c.mode);
    tw.Step();
    Vector3 v = rb->velocity();
    EXPECT_NEAR(v.x, c.velocityAfterOneStep.x, 1e-3f);
    EXPECT_NEAR(v.y, c.velocityAfterOneStep.y, 1e-3f);
    EXPECT_NEAR(v.z, c.velocityAfterOneStep.z, 1e-3f);
    Vector3 before = rb->transform().position();
    Seconds(0.5);
    Vector3 moved = rb->transform().position() - before;
    // The dot product of two unit vectors is the cosine of the angle between them; 0.999 allows
    // about 2.6 degrees.
    EXPECT_GT(Vector3::Dot(moved.normalized(), c.force.normalized()), 0.999f)
        << "it moves the way it was pushed";
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ForceModes,
    ::testing::Values(ForceCase{"Impulse", ForceMode::Impulse, {4, 0, 0}, {2, 0, 0}},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, {0, 0, -3}, {0, 0, -3}},
                      ForceCase{"Force", ForceMode::Force, {100, 100, 0}, {1, 1, 0}},
                      ForceCase{"Acceleration", ForceMode::Acceleration, {0, 50, 50}, {0, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, ForcesNeedADynamicBody) {
    Rigidbody* rb = Ball("Ball", {0, 3, 0});
    rb->isKinematic = true;
    rb->AddForce({10, 0, 0}, ForceMode::VelocityChange);
    rb->SetVelocity({5, 0, 0});
    tw.Step(5);
    // Exact equality is meant: a kinematic body must ignore both the push and the set velocity,
    // over five steps.
    EXPECT_EQ(rb->transform().position(), Vector3(0, 3, 0));
    rb->isKinematic = false;
    rb->useGravity = false;
    // The velocity is read without a step in between. Reading 10 also shows that nothing was
    // stored while the body was kinematic: a kept push would make it 20, a kept SetVelocity 15.
    rb->AddForce({10, 0, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->velocity().x, 10, 1e-4f) << "the change of isKinematic counts at once";
}

// Which axes are frozen, given twice: as the flags handed to the body and as the booleans the
// checks read. The two must agree, or the test checks the wrong axes.
struct FreezeCase {
    const char* name;
    RigidbodyConstraints constraints;
    bool lockX, lockY, lockZ; // rotation about the axis must stay 0
    // When set, gravity is switched off for the case and y must stay at its starting value of 2.
    bool lockHeight;
};
void PrintTo(const FreezeCase& c, std::ostream* os) {
    *os << c.name;
}

class FrozenAxes : public PhysicsFixture, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FrozenAxes, StayFrozen) {
    const FreezeCase& c = GetParam();
    Floor();
    GameObject* go = Make("Block", {0, 2, 0});
    // Three different sides give a different moment of inertia about each axis, so no axis gets
    // its result by symmetry with another.
    go->AddComponent<BoxCollider>()->size = {1, 0.5f, 2};
    auto* rb = go->AddComponent<Rigidbody>();
    rb->constraints = c.constraints;
    rb->useGravity = !c.lockHeight;
    // Turning pushes about every axis, and an off-centre hit on the way down.
    rb->AddTorque({30, 20, 40}, ForceMode::Impulse);
    // The point lies (0.5, 0.2, 0.9) from the centre at (0, 2, 0), so the push also twists the
    // block by the cross product (0.4, 1.7, -0.6), which touches all three axes.
    rb->AddForceAtPosition({3, 0, 2}, {0.5f, 2.2f, 0.9f}, ForceMode::Impulse);
    GameObject* bumper = Box("Bumper", {0.6f, 0.25f, 0.8f}, {0.5f, 0.5f, 0.5f});
    (void)bumper;
    // Counts the unlocked rotation axes: 1 for XAndZ, 0 for AllRotation and 2 for HeightAndY.
    const int free = !c.lockX + !c.lockY + !c.lockZ;
    for (int i = 0; i < 100; ++i) {
        tw.Step();
        Vector3 w = rb->angularVelocity();
        // With one axis free at most, the turn is about that axis only.
        Quaternion q = go->transform().rotation();
        const bool locks[3] = {c.lockX, c.lockY, c.lockZ};
        // The x, y and z of a rotation quaternion are its axis scaled by the sine of half the
        // angle, so a zero part means no turn about that axis.
        const float spins[3] = {w.x, w.y, w.z}, parts[3] = {q.x, q.y, q.z};
        for (int axis = 0; axis < 3; ++axis) {
            if (!locks[axis]) continue;
            // Spin about a locked axis must be exactly zero after each step, whatever the contacts
            // did; a tolerance here would let a slow turn build up.
            ASSERT_EQ(spins[axis], 0) << "axis " << axis << " step " << i;
            // With two free axes the pose cannot be checked this way: a turn about x followed by
            // one about z has a y part too, although the body never spun about y. Then the spin
            // check stands alone.
            if (free <= 1) {
                ASSERT_NEAR(parts[axis], 0, 1e-4f) << "axis " << axis << " step " << i;
            }
        }
        if (c.lockHeight) {
            ASSERT_NEAR(go->transform().position().y, 2, 1e-4f);
        }
    }
    // Guards against passing because nothing moved: a body with a free axis must really have
    // turned.
    if (free > 0) {
        EXPECT_GT(rb->transform().eulerAngles().magnitude(), 1) << "it did turn";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, FrozenAxes,
    ::testing::Values(
        FreezeCase{"XAndZ", RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ,
                   true, false, true, false},
        FreezeCase{"AllRotation", RigidbodyConstraints::FreezeRotation, true, true, true, false},
        FreezeCase{"HeightAndY",
                   RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationY, false, true,
                   false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, RemovingTheBodyLeavesAStaticCollider) {
    Floor();
    Rigidbody* ball = Ball("Ball", {0, 5, 0});
    Seconds(0.2);
    // The object is taken from the body now, because the component must not be used once it is
    // destroyed.
    GameObject* go = &ball->gameObject();
    Destroy(ball);
    tw.Step(); // the body falls on until the end of the frame
    float y = go->transform().position().y;
    // Shows that the ball was in motion before its body went, so staying put afterwards means
    // something.
    ASSERT_LT(y, 5);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(go->transform().position().y, y) << "without its body the ball stays where it was";
    RaycastHit hit;
    // The ray starts above the ball and would reach it before the floor. It still hits, so the
    // collider outlived the body, and a null rigidbody shows that the collider no longer belongs
    // to one.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.gameObject(), go);
    EXPECT_EQ(hit.rigidbody(), nullptr);
}

// The root has a body but no collider of its own. Its two wheels have colliders and no bodies, so
// they must act as one shape that falls, lands and reports through the root.
TEST_F(PhysicsFixture, CompoundBodyFallsAsOneAndItsPartsReport) {
    Floor();
    std::vector<std::string> events;
    GameObject* root = Make("Cart", {0, 3, 0});
    // The body exists before the wheels do, so their colliders have to join a body that is already
    // there.
    auto* rb = root->AddComponent<Rigidbody>();
    Listen(root, events);
    for (float x : {-1.0f, 1.0f}) {
        GameObject* wheel = tw.world().CreateGameObject(x < 0 ? "Left" : "Right", &root->transform());
        wheel->transform().SetLocalPosition({x, 0, 0});
        wheel->AddComponent<SphereCollider>()->radius = 0.5f;
    }
    Seconds(2);
    EXPECT_NEAR(root->transform().position().y, 0.5f, 0.03f);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    EXPECT_NEAR(root->transform().Find("Left")->position().x, -1, 0.01f) << "the parts kept their places";
    // The body's object hears the collisions of its parts.
    EXPECT_EQ(std::count(events.begin(), events.end(), "CE Floor"), 2)
        << ::testing::PrintToString(Squeeze(events));
    RaycastHit hit;
    // A ray straight down at x = 1 meets the right wheel. The hit names the wheel as collider, but
    // its rigidbody and transform are those of the root.
    ASSERT_TRUE(Physics::Raycast({1, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider->name(), "Right");
    EXPECT_EQ(hit.rigidbody(), rb);
    EXPECT_EQ(hit.transform(), &root->transform());
}

TEST_F(PhysicsFixture, ColliderMovedUnderABodyBecomesPartOfIt) {
    Floor();
    Rigidbody* ball = Ball("Ball", {0, 3, 0});
    // The ball's top is at 3.5 and the hat's half height is 0.25, so the hat starts just touching
    // it, 0.75 from centre to centre.
    GameObject* hat = Box("Hat", {0, 3.75f, 0}, {0.5f, 0.5f, 0.5f});
    // The step runs while the hat is still a separate static box, so the change of parent has to
    // move an existing collider from one state to the other.
    tw.Step();
    hat->transform().SetParent(&ball->transform());
    const float apart = Vector3::Distance(hat->transform().position(), ball->transform().position());
    Seconds(1.5);
    EXPECT_LT(ball->transform().position().y, 1.5f) << "the body fell";
    EXPECT_NEAR(Vector3::Distance(hat->transform().position(), ball->transform().position()), apart, 1e-4f)
        << "and took the hat along";
    // The ball's surface is 0.25 away from the hat's centre, so a probe of radius 0.1 there finds
    // the hat and not the ball.
    auto hits = Physics::OverlapSphere(hat->transform().position(), 0.1f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->attachedRigidbody(), ball);
    hat->transform().SetParent(nullptr);
    float y = hat->transform().position().y;
    Seconds(0.5);
    EXPECT_FLOAT_EQ(hat->transform().position().y, y) << "taken off, it is static again";
}

TEST_F(PhysicsFixture, NonFiniteInputIsRefused) {
    Floor();
    Rigidbody* rb = Ball("Ball", {0, 0.5f, 0});
    tw.Step();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Four ways in, each given a value that is not finite. None may reach the simulation, where
    // one NaN would spread to the pose and to whatever the body touches.
    rb->AddForce({nan, 0, 0});
    rb->AddTorque({0, std::numeric_limits<float>::infinity(), 0});
    rb->SetVelocity({0, nan, 0});
    rb->MovePosition({nan, nan, nan});
    EXPECT_TRUE(tw.log().Contains("Rigidbody.AddForce on 'Ball'", LogLevel::Error));
    EXPECT_TRUE(tw.log().Contains("Rigidbody.SetVelocity on 'Ball'", LogLevel::Error));
    // This goes round the body's own setters through the transform, so it can only be noticed when
    // the step reads the pose.
    rb->transform().SetPosition({nan, 1, 0});
    tw.Step(3);
    EXPECT_TRUE(
        tw.log().Contains("Rigidbody on 'Ball': its transform's pose is not finite", LogLevel::Error));
    rb->transform().SetPosition({2, 0.5f, 0});
    Seconds(0.5);
    EXPECT_TRUE(rb->velocity().IsFinite());
    EXPECT_NEAR(rb->transform().position().x, 2, 1e-3f) << "it comes back once the pose is sane";

    // A force too large for floats stops at the body, which is put back.
    rb->AddForce({3e38f, 3e38f, 0}, ForceMode::VelocityChange);
    // Each push is finite, as 3e38 is below the float limit of about 3.4e38, so a check of the
    // argument alone lets both through. Their sum of 6e38 overflows to infinity inside the body.
    rb->AddForce({3e38f, 3e38f, 0}, ForceMode::VelocityChange);
    tw.Step(2);
    EXPECT_TRUE(rb->transform().position().IsFinite());
}

TEST_F(PhysicsFixture, BadMassIsReportedAndReplaced) {
    Rigidbody* rb = Ball("Ball", {0, 3, 0});
    rb->mass = -2;
    rb->useGravity = false;
    // With the replacement mass of 1 an impulse of 3 gives a velocity of 3; a mass of -2 would
    // give -1.5.
    rb->AddForce({3, 0, 0}, ForceMode::Impulse);
    EXPECT_TRUE(
        tw.log().Contains("Rigidbody on 'Ball': mass -2 is not a positive number; using 1", LogLevel::Error));
    EXPECT_NEAR(rb->velocity().x, 3, 1e-4f);
}

TEST_F(PhysicsFixture, GravityChangesAtRunTimeAndBodiesStopWithGameTime) {
    Rigidbody* rb = Ball("Ball", {0, 10, 0});
    Physics::SetGravity({4, 0, 0});
    Seconds(0.5);
    // A pull of 4 for half a second gives 2. The tolerance of 0.1 leaves room for one step more or
    // less, which is worth 0.08 at 0.02 s.
    EXPECT_NEAR(rb->velocity().x, 2, 0.1f);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-4f);
    // Not finite, and a pull whose motion would stop being finite within seconds.
    for (Vector3 bad : {Vector3(std::numeric_limits<float>::quiet_NaN(), 0, 0), Vector3(0, -3e38f, 0)}) {
        // Cleared in each round, so the message of the first bad vector cannot satisfy the check
        // for the second.
        tw.log().Clear();
        Physics::SetGravity(bad);
        EXPECT_TRUE(tw.log().Contains("Physics.SetGravity", LogLevel::Error)) << bad.y;
        // A refused value leaves the last good gravity in force instead of resetting it.
        EXPECT_EQ(Physics::gravity(), Vector3(4, 0, 0));
    }

    Time::SetTimeScale(0);
    Vector3 held = rb->transform().position();
    tw.Step(10);
    // The body was moving at about 2 units a second, so a single physics step in these ten frames
    // would change its position.
    EXPECT_EQ(rb->transform().position(), held) << "no game time, no physics step";
}

} // namespace

} // namespace physics_test
