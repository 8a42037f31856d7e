/*
 * Walks a capsule controller over a floor and into walls, steps, slopes and a ball, and checks
 * where it ends and what it reports. Each test adds its obstacles to the fixture's walker, moves
 * it with a constant velocity plus a small fall, one physics step per move, and compares the final
 * position with one worked out from the shapes.
 */
#include "PhysicsFixture.h"

namespace physics_test {

namespace {

// A controller standing on the floor at the origin: capsule of height 2 and radius 0.5.
struct Walker : PhysicsFixture {
    // Members initialise in this order, after the PhysicsFixture base that makes them, and cc
    // needs body.
    GameObject* floor = Floor();
    GameObject* body = Make("Walker", {0, 1, 0});
    CharacterController* cc = body->AddComponent<CharacterController>();
    Vector3 at() const { return body->transform().position(); }
    // Moves for `steps` frames of 0.02 s at `velocity`, with a fall of 2 m/s as gravity.
    void Walk(Vector3 velocity, int steps) {
        for (int i = 0; i < steps; ++i) {
            // Move takes a displacement, not a velocity: walking at 3 m/s along x gives (0.06,
            // -0.04, 0) per frame. The downward part keeps the capsule pressed to the floor.
            cc->Move((velocity + Vector3(0, -2, 0)) * 0.02f);
            tw.Step();
        }
    }
};

TEST_F(Walker, StandsOnTheGround) {
    Walk({0, 0, 0}, 10);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(at().y, 1, 0.01f);
    EXPECT_NEAR(cc->velocity().magnitude(), 0, 0.1f);
}

TEST_F(Walker, SlidesAlongAWallInsteadOfStopping) {
    Box("Wall", {2, 1, 0}, {1, 2, 20});
    Walk({3, 0, 3}, 50); // 45° into the wall's face at x = 1.5
    EXPECT_NEAR(at().x, 1.5f - 0.5f, 0.02f) << "stopped by the wall";
    EXPECT_GT(at().z, 2.5f) << "but went on along it";
    EXPECT_TRUE(HasFlag(cc->collisionFlags(), CollisionFlags::Sides));
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(cc->velocity().x, 0, 0.05f);
    EXPECT_NEAR(cc->velocity().z, 3, 0.1f) << "sliding keeps the speed along the wall";
}

struct StepCase {
    const char* name;
    float height;
    bool climbs;
};
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class Steps : public Walker, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Steps, UpToStepOffset) {
    const StepCase& c = GetParam();
    // Centred at half its height, the box rests on the floor with its front at x = 2. In 60 frames
    // the walker could cover 3.6 m, so it ends up on top or is held at 2 - 0.5 = 1.5.
    Box("Step", {3, c.height / 2, 0}, {2, c.height, 4});
    Walk({3, 0, 0}, 60);
    if (c.climbs) {
        EXPECT_GT(at().x, 2.5f);
        EXPECT_NEAR(at().y, 1 + c.height, 0.02f);
        EXPECT_TRUE(cc->isGrounded());
    } else {
        EXPECT_NEAR(at().x, 2 - 0.5f, 0.02f);
        EXPECT_NEAR(at().y, 1, 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, Steps,
                         ::testing::Values(StepCase{"Low", 0.2f, true}, StepCase{"High", 0.6f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Walker, WalksUpGentleSlopesNotSteepOnes) {
    // Boards that rise from the floor at z = 4 on.
    GameObject* gentle = Box("Gentle", {0, 4 * std::sin(0.349f), 4 + 4 * std::cos(0.349f)}, {4, 0.2f, 8});
    gentle->transform().SetEulerAngles({-20, 0, 0});
    Walk({0, 0, 3}, 120);
    EXPECT_GT(at().y, 1.8f) << "climbed the 20° slope";
    EXPECT_TRUE(cc->isGrounded());
    // Starts afresh beside the gentle board, which ends at x = 2.
    body->transform().SetPosition({10, 1, 0});
    GameObject* steep = Box("Steep", {10, 4 * std::sin(1.047f), 4 + 4 * std::cos(1.047f)}, {4, 0.2f, 8});
    steep->transform().SetEulerAngles({-60, 0, 0});
    Walk({0, 0, 3}, 120);
    EXPECT_LT(at().y, 1.3f) << "a 60° slope is a wall";
    EXPECT_LT(at().z, 4.5f);
}

TEST_F(Walker, IsAKinematicColliderToOthers) {
    Rigidbody* ball = Ball("Ball", {0, 4, 0}, 0.3f);
    Seconds(1);
    EXPECT_NEAR(ball->transform().position().y, 2.3f, 0.05f) << "balls land on the capsule's top";
    RaycastHit hit;
    // At y = 1 the ray passes below the ball and can only meet the capsule.
    ASSERT_TRUE(Physics::Raycast({-5, 1, 0}, Vector3::right(), hit));
    EXPECT_EQ(hit.collider, cc);
}

TEST_F(Walker, StartsInsideAWallAndGetsOut) {
    Box("Wall", {0.8f, 1, 0}, {1, 2, 4});
    // The capsule reaches 0.2 m into the wall. No sideways motion is asked for, so the way out
    // comes from resolving the overlap.
    Walk({0, 0, 0}, 3);
    EXPECT_LT(at().x, 0.3f - 0.5f + 0.02f) << "pushed out of the wall's face at x = 0.3";
}

TEST_F(Walker, RefusesBadInput) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    cc->Move({nan, 0, 0});
    EXPECT_TRUE(tw.log().Contains("CharacterController.Move on 'Walker'", LogLevel::Error));
    EXPECT_EQ(at(), Vector3(0, 1, 0));
    cc->radius = -1;
    tw.Step();
    EXPECT_TRUE(tw.log().Contains("CharacterController on 'Walker': radius -1 is not a positive number",
                                  LogLevel::Error));
    cc->Move({1, 0, 0});
    // No fall is added here, so y stays at exactly 1.
    EXPECT_EQ(at(), Vector3(1, 1, 0)) << "without a usable shape it just moves";
}

} // namespace

} // namespace physics_test
