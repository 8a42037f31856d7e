#include <gtest/gtest.h>

#include "engine/math/Vector3.h"

namespace {

using engine::Vector3;

struct ReflectCase {
    Vector3 in, normal, out;
};

TEST(Vector3Reflect, MirrorsAboutThePlaneAndKeepsTheLength) {
    const ReflectCase cases[] = {
        {{1, -1, 0}, {0, 1, 0}, {1, 1, 0}},  // off a floor
        {{0, 0, 2}, {0, 0, -1}, {0, 0, -2}}, // straight into a wall comes straight back
        {{3, 0, 0}, {0, 1, 0}, {3, 0, 0}},   // grazing along the plane is unchanged
        {{0, -1, 0}, {0, -1, 0}, {0, 1, 0}}, // the normal's side does not matter
    };
    for (const auto& c : cases) {
        Vector3 r = Vector3::Reflect(c.in, c.normal);
        EXPECT_NEAR(Vector3::Distance(r, c.out), 0, 1e-6f) << c.in.x << " " << c.in.y << " " << c.in.z;
        EXPECT_NEAR(r.magnitude(), c.in.magnitude(), 1e-6f);
    }
}

} // namespace
