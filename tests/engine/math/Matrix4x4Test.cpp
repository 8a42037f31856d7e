/*
 * Checks matrix construction, products, inverses and camera transforms by pushing points through
 * them and comparing with results worked out another way. The placement table drives the
 * comparison with quaternion and vector arithmetic, while the view and projection tests use points
 * whose images are known by hand. Most comparisons go through the two ExpectClose overloads, so
 * rounding in the float arithmetic does not fail a test.
 */
#include <gtest/gtest.h>

#include "engine/math/Matrix4x4.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

namespace {

void ExpectClose(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectClose(const Matrix4x4& a, const Matrix4x4& b, float tolerance = 1e-4f) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
}

struct Placement {
    Vector3 t;
    Quaternion q;
    Vector3 s;
};

// The rows go from no change at all to uneven scale with large turns. The last has a negative x
// scale, which mirrors space, so the inverse must cope with a negative determinant.
const Placement kPlacements[] = {
    {{0, 0, 0}, Quaternion::identity(), {1, 1, 1}},
    {{1, -2, 3}, Quaternion::Euler(30, 45, 60), {1, 1, 1}},
    {{-4, 0.5f, 9}, Quaternion::Euler(-80, 10, 170), {2, 0.5f, 3}},
    {{0, 7, 0}, Quaternion::AngleAxis(90, Vector3::up()), {-1, 1, 1}},
};

TEST(Matrix4x4, TrsPlacesPointsAsTheTransformDoes) {
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.3f, -2, 5}};
    for (const Placement& c : kPlacements) {
        Matrix4x4 m = Matrix4x4::TRS(c.t, c.q, c.s);
        for (Vector3 p : points) {
            // Scale, then rotate, then translate. In the last placement the point (1, 0, 0) scales
            // to (-1, 0, 0), turns to (0, 0, 1) and lands at (0, 7, 1).
            ExpectClose(m.MultiplyPoint3x4(p), c.t + c.q * Vector3::Scale(c.s, p));
            // A TRS matrix has no perspective part, so the full multiply and the 3x4 one must
            // agree.
            ExpectClose(m.MultiplyPoint(p), m.MultiplyPoint3x4(p));
            ExpectClose(m.MultiplyVector(p), c.q * Vector3::Scale(c.s, p));
        }
        // The same as its parts, applied scale first.
        ExpectClose(m, Matrix4x4::Translate(c.t) * Matrix4x4::Rotate(c.q) * Matrix4x4::Scale(c.s));
        ExpectClose(m * m.inverse(), Matrix4x4::identity());
        ExpectClose(m.inverse() * m, Matrix4x4::identity());
        EXPECT_EQ(m.transpose().transpose(), m);
    }
}

TEST(Matrix4x4, ProductsCompose) {
    Matrix4x4 a = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 2, 1});
    Matrix4x4 b = Matrix4x4::TRS({-3, 0, 1}, Quaternion::Euler(0, 90, 0), {3, 1, 1});
    Vector3 p{0.5f, -1, 2};
    ExpectClose((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p)));
    EXPECT_EQ(a * Matrix4x4::identity(), a);
    EXPECT_EQ(Matrix4x4::identity() * a, a);
}

TEST(Matrix4x4, ASingularMatrixHasNoInverse) {
    // A zero y scale flattens space and makes the determinant 0. The zero matrix is the result
    // callers can test for.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero());
}

TEST(Matrix4x4, TheViewPutsTheCameraAtTheOriginLookingDownMinusZ) {
    Vector3 eye{2, 3, -5};
    Quaternion turn = Quaternion::Euler(20, -30, 0);
    Matrix4x4 view = Matrix4x4::View(eye, turn);
    ExpectClose(view.MultiplyPoint(eye), {0, 0, 0});
    Vector3 forward = turn * Vector3::forward(), right = turn * Vector3::right(), up = turn * Vector3::up();
    ExpectClose(view.MultiplyPoint(eye + forward * 4), {0, 0, -4});
    ExpectClose(view.MultiplyPoint(eye + right), {1, 0, 0});
    ExpectClose(view.MultiplyPoint(eye + up), {0, 1, 0});
    // The camera's own placement followed by the view cancels out, leaving only the flip of z from
    // forward-positive to forward-negative.
    ExpectClose(view * Matrix4x4::TRS(eye, turn, Vector3::one()), Matrix4x4::Scale({1, 1, -1}));
}

TEST(Matrix4x4, ProjectionsMapTheViewVolumeToTheUnitCube) {
    const float nearPlane = 0.5f, farPlane = 50, aspect = 2;
    Matrix4x4 p = Matrix4x4::Perspective(90, aspect, nearPlane, farPlane);
    ExpectClose(p.MultiplyPoint({0, 0, -nearPlane}), {0, 0, -1});
    ExpectClose(p.MultiplyPoint({0, 0, -farPlane}), {0, 0, 1});
    // At 90 degrees the top edge is as far up as the point is deep.
    ExpectClose(p.MultiplyPoint({0, 3, -3}), {0, 1, p.MultiplyPoint({0, 0, -3}).z});
    // The aspect of 2 doubles the half width: at depth 3 the top edge is at 3 and the right edge
    // at 6.
    ExpectClose(p.MultiplyPoint({6, 0, -3}), {1, 0, p.MultiplyPoint({0, 0, -3}).z});

    Matrix4x4 o = Matrix4x4::Orthographic(-4, 4, -2, 2, 1, 11);
    ExpectClose(o.MultiplyPoint({-4, -2, -1}), {-1, -1, -1});
    ExpectClose(o.MultiplyPoint({4, 2, -11}), {1, 1, 1});
    // Depth is linear here, so 6, midway between the planes at 1 and 11, maps to 0.
    ExpectClose(o.MultiplyPoint({0, 0, -6}), {0, 0, 0});
}

} // namespace
