/*
 * Checks how local and world values of a transform relate: composition through a parent, the order
 * of Euler rotations, and what reparenting keeps. The tests start from a fixture in which Child
 * already sits under Parent, change one side and read back the other. Vectors are compared per
 * component with a small tolerance.
 */
#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct TransformFixture : ::testing::Test {
    test::TestWorld tw;
    Transform& parent = GameObject::Create("Parent")->transform();
    Transform& child = tw.world().CreateGameObject("Child", &parent)->transform();
};

TEST_F(TransformFixture, WorldValuesComposeThroughTheParent) {
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});
    ExpectNear(child.position(), {12, 0, 0}); // forward turned to +x, doubled
    ExpectNear(child.forward(), {1, 0, 0});
    ExpectNear(child.lossyScale(), {2, 2, 2});
    ExpectNear(parent.InverseTransformPoint(child.position()), child.localPosition());

    child.SetPosition({10, 4, 0});
    // The child is now 4 above the parent in world space, and the parent's scale of 2 halves that
    // to 2.
    ExpectNear(child.localPosition(), {0, 2, 0});
    child.SetRotation(Quaternion::identity());
    // To face along the world axes under a parent turned by 90, the child needs -90 locally, which
    // reads back as 270.
    ExpectNear(child.localEulerAngles(), {0, 270, 0});
}

TEST_F(TransformFixture, EulerAnglesApplyRollThenPitchThenYaw) {
    child.SetParent(nullptr);
    child.SetLocalEulerAngles({90, 90, 0});
    // Pitch 90 turns forward down; yaw 90 then turns that down-vector, which stays down.
    ExpectNear(child.forward(), {0, -1, 0});
    // Pitch 90 turns up to +z, and yaw 90 then turns that to +x.
    ExpectNear(child.up(), {1, 0, 0});
    child.SetLocalEulerAngles({0, 0, 90});
    ExpectNear(child.right(), {0, 1, 0});
}

TEST_F(TransformFixture, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
    parent.SetLocalPosition({5, 0, 0});
    parent.SetLocalEulerAngles({0, 45, 0});
    Transform& other = GameObject::Create("Other")->transform();
    other.SetLocalPosition({0, 3, 0});
    child.SetLocalPosition({1, 1, 1});
    Vector3 before = child.position();
    child.SetParent(&other);
    ExpectNear(child.position(), before);
    EXPECT_EQ(other.childCount(), 1);
    EXPECT_EQ(parent.childCount(), 0);
    Vector3 local = child.localPosition();
    // false keeps the local numbers, so the world pose changes with the new parent.
    child.SetParent(&parent, false);
    ExpectNear(child.localPosition(), local);
    EXPECT_GT(Vector3::Distance(child.position(), before), 1.0f) << "the local pose carried over, so it moved";
    EXPECT_EQ(child.parent(), &parent);
    // child is under parent here, so this call would close a loop. It is refused and parent stays
    // a root.
    parent.SetParent(&child);
    EXPECT_EQ(parent.parent(), nullptr) << "a transform cannot become its own ancestor";
    EXPECT_EQ(parent.Find("Child"), &child);
    EXPECT_EQ(parent.GetChild(3), nullptr);
}

} // namespace
