/*
 * Drives the physics settings from the outside: a test puts a config in place through the fixture,
 * then reads the result back through Physics and LayerMask and checks what was logged. Good
 * settings must reach both the getters and a falling body, while a broken file must leave the
 * defaults standing and say why. The last test turns from the config to collider sizes set by
 * scripts. Content is put in place before the first physics call of a test.
 */
#include "PhysicsFixture.h"

#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"

namespace physics_test {

namespace {

TEST_F(PhysicsFixture, ConfigSetsGravityLayersAndMatrix) {
    // A row is read from the left, its first digit standing for layer 0. Row 8 has its 0 at index
    // 17 and row 17 has its 0 at index 8, so the two agree that this pair ignores each other.
    tw.WriteContent("Config/physics.json", R"({
        "gravity": [0, -20, 0],
        "queriesHitTriggers": false,
        "layers": {"0": "Default", "8": "Player", "17": "Rival"},
        "collisionMatrix": {
            "8":  "11111111 11111111 10111111 11111111",
            "17": "11111111 01111111 11111111 11111111"
        }
    })");
    EXPECT_EQ(Physics::gravity(), Vector3(0, -20, 0));
    EXPECT_FALSE(Physics::queriesHitTriggers());
    EXPECT_EQ(LayerMask::NameToLayer("Rival"), 17);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), -1) << "the file's names replace the defaults";
    EXPECT_EQ(LayerMask::LayerToName(8), "Player");
    // A name that no layer has adds no bit to the mask.
    EXPECT_EQ(LayerMask::GetMask({"Player", "Rival", "Nobody"}), (1 << 8) | (1 << 17));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 17));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
    EXPECT_EQ(tw.log().Count(LogLevel::Error), 0) << tw.log().Text();

    // At 20 m/s² half a second gives about 10 m/s and a drop of 2.5 m, so the ball is still in
    // free fall near y = 7.5.
    Rigidbody* ball = Ball("Ball", {0, 10, 0});
    Seconds(0.5);
    EXPECT_NEAR(ball->velocity().y, -20 * 0.5f, 0.3f);
}

// The error is only a fragment to look for in the log, not the whole message.
struct BadConfig {
    const char* name;
    const char* json;
    const char* error;
};
void PrintTo(const BadConfig& c, std::ostream* os) {
    *os << c.name;
}

class BadConfigs : public PhysicsFixture, public ::testing::WithParamInterface<BadConfig> {};

TEST_P(BadConfigs, AreReportedAndTheDefaultsUsed) {
    tw.WriteContent("Config/physics.json", GetParam().json);
    // A file is refused as a whole: UnknownMember holds a valid gravity of -20, yet -9.81 stays.
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    // The Asymmetric case clears 17 in row 8 alone, and even that half must not take effect.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 17));
    EXPECT_TRUE(tw.log().Contains("Config/physics.json", LogLevel::Error));
    EXPECT_TRUE(tw.log().Contains(GetParam().error, LogLevel::Error)) << tw.log().Text();
    EXPECT_TRUE(tw.log().Contains("physics runs with the default settings", LogLevel::Error));
}

// The names end up in the gtest test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Physics, BadConfigs,
    ::testing::Values(
        BadConfig{"NotJson", "{\"gravity\": [0, -20", "not valid JSON"},
        BadConfig{"UnknownMember", R"({"gravity": [0, -20, 0], "gravty": 1})", "unknown member 'gravty'"},
        BadConfig{"BadGravity", R"({"gravity": [0, "down", 0]})", "at /gravity/1"},
        BadConfig{"GravityNoGameUses", R"({"gravity": [0, -3e38, 0]})",
                  "at /gravity: gravity (0, -3e+38, 0) is stronger than any game uses: its size must be at "
                  "most 1000 m/s²"},
        BadConfig{"LayerOutOfRange", R"({"layers": {"32": "Extra"}})", "'32' is not a layer number"},
        BadConfig{"DuplicateName", R"({"layers": {"8": "Player", "9": "Player"}})",
                  "given to layers 8 and 9"},
        BadConfig{"ShortRow", R"({"collisionMatrix": {"8": "1111"}})", "got 4"},
        BadConfig{"Asymmetric", R"({"collisionMatrix": {"8": "11111111 11111111 10111111 11111111"}})",
                  "must be symmetric"}),
    [](const auto& info) { return std::string(info.param.name); });

// Having no file is a normal state and logs no error, unlike a file that can't be used.
TEST_F(PhysicsFixture, MissingConfigMeansDefaults) {
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    EXPECT_TRUE(Physics::queriesHitTriggers());
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(tw.log().Count(LogLevel::Error), 0);
}

TEST_F(PhysicsFixture, TheGamesConfigHasTheArenaLayers) {
    tw.UseContent(std::filesystem::path(ZUNO_SOURCE_DIR) / "content");
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("ArenaBoundary"), 11);
    EXPECT_EQ(LayerMask::NameToLayer("Rival"), 17);
    EXPECT_EQ(LayerMask::NameToLayer("Bomb"), 19);
    EXPECT_EQ(tw.log().Count(LogLevel::Error), 0) << tw.log().Text();
}

TEST_F(PhysicsFixture, BadColliderSizesAreReportedOnce) {
    Floor();
    GameObject* a = Make("A", {0, 3, 0});
    a->AddComponent<SphereCollider>()->radius = -1;
    a->AddComponent<Rigidbody>();
    GameObject* b = Box("B", {3, 3, 0}, {1, 0, 1});
    GameObject* c = Make("C", {6, 3, 0});
    c->AddComponent<CapsuleCollider>()->direction = 5;
    Seconds(0.5);
    EXPECT_EQ(tw.log().Count("SphereCollider on 'A': radius -1 is not a positive number"), 1)
        << tw.log().Text();
    EXPECT_EQ(tw.log().Count("BoxCollider on 'B': size (1, 0, 1) must be positive"), 1);
    EXPECT_EQ(tw.log().Count("CapsuleCollider on 'C': direction 5 is not 0 (x), 1 (y) or 2 (z)"), 1);
    // Free fall for 0.5 s covers about 1.2 m, from 3 to about 1.8.
    EXPECT_LT(a->transform().position().y, 2) << "a body without a usable shape still falls";
    EXPECT_FALSE(Physics::Raycast({3, 10, 0}, Vector3::down(), 5)) << "a bad collider is left out";
    // With its height back, the box spans y from 2.5 to 3.5; the ray below runs from 10 down to 2
    // and so reaches its top.
    b->GetComponent<BoxCollider>()->size = {1, 1, 1};
    tw.Step();
    EXPECT_TRUE(Physics::Raycast({3, 10, 0}, Vector3::down(), 8)) << "and comes back once fixed";
}

} // namespace

} // namespace physics_test
