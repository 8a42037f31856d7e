/*
 * Checks path finding and floor sampling on navigation meshes that surfaces build out of JSON
 * scenes. Scene text goes into a TestWorld, the surface in it turns boxes, obstacles or polygons
 * into a mesh, and the tests then question the static NavMesh functions and read back corners,
 * sampled points and the world's log. Several tests share the arena from NavTestScene.h, so their
 * expected numbers follow from its measurements. Queries come straight after loading, with no
 * frame in between, which holds the mesh to being ready by the time it is asked for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavWorld.h"
#include "engine/testing/TestWorld.h"
#include "tests/engine/nav/NavTestScene.h"

using namespace engine;

namespace navmesh_test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Height is dropped so that a target hovering above the floor still matches the path end beneath
// it.
float FlatDistance(Vector3 a, Vector3 b) {
    return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z});
}

// The bounds are strict: x or z at exactly 3 or 7 counts as outside, so a corner touching the
// block's edge passes.
bool InsideBlock(Vector3 p) {
    return std::fabs(p.x - 5) < 2 && std::fabs(p.z - 5) < 2;
}

// LoadArena returns void because ASSERT_TRUE leaves its function with a plain return.
struct NavMeshQueries : ::testing::Test {
    test::TestWorld tw;
    void LoadArena() { ASSERT_TRUE(tw.LoadJson(test::Scene(test::ArenaSurface()))) << tw.log().Text(); }
};

// A row that expects PathPartial must supply endOk, because the loop calls it there without a null
// check. The other rows leave it null.
struct PathCase {
    const char* name;
    Vector3 from, to;
    NavMeshPathStatus status;
    // Where the path may end when it does not reach the target.
    bool (*endOk)(Vector3 end);
};

TEST_F(NavMeshQueries, PathStatusFollowsWhatCanBeReached) {
    LoadArena();
    // The end limits come from the arena: the floor stops at 10, so a path towards the island at z
    // = 13 must end by z = 10, and one towards x = 60 must end between 8 and 10. The extra 0.01
    // absorbs rounding.
    const PathCase cases[] = {
        {"open floor", {-8, 0, -8}, {8, 0, -6}, NavMeshPathStatus::PathComplete, nullptr},
        {"around the block", {5, 0, 0}, {5, 0, 9}, NavMeshPathStatus::PathComplete, nullptr},
        {"target a little above the floor",
         {-8, 0, -8},
         {0, 1.2f, 0},
         NavMeshPathStatus::PathComplete,
         nullptr},
        {"island beyond the gap",
         {-8, 0, -8},
         {0, 0, 16},
         NavMeshPathStatus::PathPartial,
         [](Vector3 e) { return e.z < 10.01f; }},
        {"inside the block",
         {-8, 0, -8},
         {5, 0, 5},
         NavMeshPathStatus::PathPartial,
         [](Vector3 e) { return !InsideBlock(e); }},
        {"far off the floor",
         {0, 0, 0},
         {60, 0, 0},
         NavMeshPathStatus::PathPartial,
         [](Vector3 e) { return e.x < 10.01f && e.x > 8; }},
        {"target not a number", {0, 0, 0}, {kNaN, 0, 0}, NavMeshPathStatus::PathInvalid, nullptr},
        {"target infinite", {0, 0, 0}, {0, 0, kInf}, NavMeshPathStatus::PathInvalid, nullptr},
        {"start off every mesh", {40, 0, 40}, {0, 0, 0}, NavMeshPathStatus::PathInvalid, nullptr},
        {"start not a number", {0, kNaN, 0}, {0, 0, 0}, NavMeshPathStatus::PathInvalid, nullptr},
    };
    // One path object serves every row, so the first invalid query also has to clear the corners
    // that the partial path before it left behind.
    NavMeshPath path;
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool found = NavMesh::CalculatePath(c.from, c.to, path);
        EXPECT_EQ(path.status(), c.status);
        // A partial path counts as found; the call returns false for PathInvalid alone.
        EXPECT_EQ(found, c.status != NavMeshPathStatus::PathInvalid);
        if (c.status == NavMeshPathStatus::PathInvalid) {
            EXPECT_TRUE(path.corners().empty());
            continue;
        }
        // This has to be an ASSERT, since front() and back() on an empty list would be undefined.
        ASSERT_GE(path.corners().size(), 2u);
        EXPECT_LT(FlatDistance(path.corners().front(), c.from), 0.1f);
        for (Vector3 corner : path.corners())
            EXPECT_FALSE(InsideBlock(corner)) << corner.x << ", " << corner.z;
        if (c.status == NavMeshPathStatus::PathComplete)
            EXPECT_LT(FlatDistance(path.corners().back(), c.to), 0.1f);
        else
            EXPECT_TRUE(c.endOk(path.corners().back()))
                << path.corners().back().x << ", " << path.corners().back().z;
    }
    // The straight line at x = 5 would cross the block between z = 3 and z = 7, so the path needs
    // at least one corner between its start and its end.
    ASSERT_TRUE(NavMesh::CalculatePath({5, 0, 0}, {5, 0, 9}, path));
    EXPECT_GE(path.corners().size(), 3u) << "the way past the block bends";
}

// With no scene loaded, the static queries must answer with a failure instead of relying on a mesh
// being there.
TEST_F(NavMeshQueries, NoMeshGivesInvalidPathsAndNoSamples) {
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 5));
}

TEST_F(NavMeshQueries, SamplePositionFindsTheNearestFloorWithinReach) {
    LoadArena();
    // Reach is measured in three dimensions. From (2, 1.5, 2) the floor is 1.5 away and within 2,
    // but from height 3 it is not. (11, 0, 0) lies 1 past the edge, while the middle of the block
    // is at least 2 from any floor, too far for a reach of 1. A reach that is negative or not a
    // number finds nothing.
    struct Case {
        Vector3 at;
        float maxDistance;
        bool found;
    } cases[] = {
        {{2, 1.5f, 2}, 2, true},  {{2, 3, 2}, 2, false},    {{11, 0, 0}, 2, true},  {{5, 0, 5}, 1, false},
        {{kNaN, 0, 0}, 5, false}, {{0, 0, 0}, kNaN, false}, {{0, 0, 0}, -1, false}, {{0, -0.2f, 16}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.at.x << ", " << c.at.y << ", " << c.at.z << " within " << c.maxDistance);
        auto hit = NavMesh::SamplePosition(c.at, c.maxDistance);
        // Stops the test on a mismatch, so the checks below read a hit only where the row expects
        // one.
        ASSERT_EQ(hit.has_value(), c.found);
        if (!hit) continue;
        EXPECT_NEAR(hit->y, 0, 0.01f);
        EXPECT_LE(Vector3::Distance(*hit, c.at), c.maxDistance);
    }
}

TEST_F(NavMeshQueries, SceneLoadBuildsTheMeshAndPlacesItsAgents) {
    // The scene file has to be written before LoadScene looks it up by name. The agent starts 0.3
    // above the floor, so the height check further down shows that loading moved it.
    tw.WriteContent(
        "Scenes/Arena.json",
        test::Scene(test::ArenaSurface() + R"(, {"name": "Walker", "transform": {"position": [-8, 0.3, -8]},
                        "components": [{"type": "NavMeshAgent"}]})"));
    ASSERT_TRUE(tw.LoadScene("Arena")) << tw.log().Text();
    auto* surface = tw.Find<NavMeshSurface>();
    auto* agent = tw.Find<NavMeshAgent>();
    ASSERT_TRUE(surface && agent);
    EXPECT_TRUE(surface->hasNavMesh());
    EXPECT_GT(surface->navMeshPolygonCount(), 0);
    EXPECT_TRUE(agent->isOnNavMesh()) << "before the first frame";
    EXPECT_NEAR(agent->transform().position().y, 0, 0.01f) << "the agent stands on the floor";
    EXPECT_EQ(tw.log().Count(LogLevel::Warning) + tw.log().Count(LogLevel::Error), 0) << tw.log().Text();
}

TEST_F(NavMeshQueries, SurfaceFromATemplateIsBuiltOnFirstUse) {
    tw.WriteContent("Resources/Floor.json", test::ArenaSurface("Floor"));
    // These frames run while no surface exists, so the mesh found later must come from the
    // instantiated object and not from a scene load.
    tw.Step(3);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 1));
    ASSERT_TRUE(tw.Instantiate("Floor")) << tw.log().Text();
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, 1));

    // Moved away and built again, the mesh follows the surface.
    auto* surface = tw.Find<NavMeshSurface>();
    // The floor now spans x from 90 to 110, so the origin must stop answering once the old mesh is
    // replaced.
    surface->transform().SetPosition({100, 0, 0});
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 1));
    EXPECT_TRUE(NavMesh::SamplePosition({100, 0, 0}, 1));

    surface->SetEnabled(false);
    EXPECT_FALSE(NavMesh::SamplePosition({100, 0, 0}, 1)) << "a disabled surface takes its mesh out";
    // Enabling brings the mesh back without another call to BuildNavMesh.
    surface->SetEnabled(true);
    EXPECT_TRUE(NavMesh::SamplePosition({100, 0, 0}, 1));
}

TEST_F(NavMeshQueries, ContentWithoutWalkableAreaIsReportedByName) {
    // Each row is a surface that loads but yields no mesh, with a part of the message that names
    // the cause. The 6 x 6 obstacle hides the whole 4 x 4 box, for instance, and the polygon's
    // third point (1, 0, 1) dents its outline inwards.
    struct Case {
        const char* name;
        const char* fields;
        const char* mentions;
    } cases[] = {
        {"no content", R"({})", "no boxes or polygons"},
        {"flat box", R"({"boxes": [{"size": [4, 0, 4]}]})", "boxes[0] has the size (4, 0, 4)"},
        {"narrower than the agent", R"({"boxes": [{"size": [0.6, 1, 0.6]}]})", "too steep, too narrow"},
        {"too steep", R"({"boxes": [{"size": [6, 0.2, 6], "rotation": [70, 0, 0]}]})",
         "too steep, too narrow"},
        {"covered by an obstacle", R"({"boxes": [{"size": [4, 1, 4]}], "obstacles": [{"size": [6, 4, 6]}]})",
         "too steep, too narrow"},
        {"polygon not convex", R"({"polygons": [{"points": [[0,0,0],[4,0,0],[1,0,1],[4,0,4],[0,0,4]]}]})",
         "polygons[0] is not convex"},
        {"too large for one mesh", R"({"boxes": [{"size": [3000, 1, 3000]}]})", "too large for a voxel size"},
        {"bad agent setting", R"({"boxes": [{"size": [4, 1, 4]}], "agentRadius": 0})", "agentRadius"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world for each row gives each a fresh log, which the count of 1 at the end depends on.
        test::TestWorld w;
        std::string scene =
            test::Scene(R"({"name": "Plaza", "components": [{"type": "NavMeshSurface", "fields": )" +
                        std::string(c.fields) + "}]}");
        ASSERT_TRUE(w.LoadJson(scene)) << w.log().Text();
        NavMeshPath path;
        // Asking for a path before reading the log makes sure the build has been tried, whether
        // that happens on load or on first use.
        EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, path));
        EXPECT_FALSE(w.Find<NavMeshSurface>()->hasNavMesh());
        EXPECT_TRUE(w.log().Contains("NavMeshSurface on 'Plaza' has no navigation mesh", LogLevel::Error))
            << w.log().Text();
        EXPECT_TRUE(w.log().Contains(c.mentions, LogLevel::Error)) << w.log().Text();
        w.Step(3);
        EXPECT_EQ(w.log().Count("NavMeshSurface on 'Plaza' has no"), 1) << "reported once, not every frame";
    }
}

// With the surface at y = 2, local height 0 becomes world height 2 and local -2 becomes 0.
TEST_F(NavMeshQueries, PolygonsFollowTheSurfaceTransformAndMayBeSloped) {
    // A deck at y = 2, a ramp down to y = 0 and a landing, all in the surface's local space.
    ASSERT_TRUE(tw.LoadJson(test::Scene(R"({"name": "Deck", "transform": {"position": [0, 2, 0]},
        "components": [{"type": "NavMeshSurface", "fields": {"polygons": [
            {"points": [[-4, 0, -4], [-4, 0, 4], [4, 0, 4], [4, 0, -4]]},
            {"points": [[-2, 0, 4], [-2, -2, 12], [2, -2, 12], [2, 0, 4]]},
            {"points": [[-4, -2, 12], [-4, -2, 16], [4, -2, 16], [4, -2, 12]]}]}}]})")))
        << tw.log().Text();
    // A reach of 1 from y = 2.5 can touch the deck but not the landing at y = 0, so the hit proves
    // the transform was applied.
    auto top = NavMesh::SamplePosition({0, 2.5f, 0}, 1);
    ASSERT_TRUE(top) << tw.log().Text();
    EXPECT_NEAR(top->y, 2, 0.01f);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 2, 0}, {0, 0, 14}, path)) << tw.log().Text();
    // A complete path means the three polygons were joined where they meet, at z = 4 and z = 12,
    // although the ramp is only half as wide as its neighbours.
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(path.corners().back().y, 0, 0.15f) << "down the ramp";
}

} // namespace
} // namespace navmesh_test
