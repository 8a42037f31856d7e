/*
 * Checks how PlacementManager hands out its places. The opponent must stand on its own spot after
 * the first frame, and SetPreset must then draw seats for a limited number of figures. A case
 * builds the places and the waiting figures once and repeats the draw under thirty seeds, reading
 * who sits where from positions alone. A figure that has left the off-stage point counts as
 * seated.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/testing/TestWorld.h"
#include "game/GameTypes.h"
#include "game/scenery/PlacementManager.h"

namespace game::test {
namespace {

using namespace engine;

struct SeatCase {
    const char* name;
    int audienceCount;
    int figures;
    int seated;
};
void PrintTo(const SeatCase& c, std::ostream* os) {
    *os << c.name;
}

class PlacementSeats : public ::testing::TestWithParam<SeatCase> {};

// Four places, of which only the first three are seats, and the figures waiting off stage.
TEST_P(PlacementSeats, FiguresTakeDifferentSeatsAmongTheFirstThree) {
    const SeatCase& c = GetParam();
    engine::test::TestWorld tw;
    RegisterGameTypes();
    const Vector3 offStage{0, -50, 0};
    auto* placement = GameObject::Create("Audience")->AddComponent<PlacementManager>();
    placement->audienceCount = c.audienceCount;
    for (int i = 0; i < 4; ++i) {
        GameObject* seat = GameObject::Create("Seat");
        // Place i stands at x = 10 * i and is turned by 90 * i degrees, so a figure's position
        // tells its place and its rotation can be checked against that same place.
        seat->transform().SetPositionAndRotation({10.0f * i, 0, 5}, Quaternion::Euler(0, 90.0f * i, 0));
        placement->places.emplace_back(seat);
    }
    for (int i = 0; i < c.figures; ++i) {
        GameObject* fan = GameObject::Create("Fan");
        fan->transform().SetPosition(offStage);
        placement->audiences.emplace_back(fan);
    }
    placement->opponent = GameObject::Create("Host");
    placement->opponentPlace = GameObject::Create("HostSpot");
    placement->opponentPlace->transform().SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(0, 45, 0));
    tw.Step();
    EXPECT_EQ(placement->opponent->transform().position(), (Vector3{1, 2, 3}));

    int usedSeats[4] = {};
    for (int seed = 1; seed <= 30; ++seed) {
        Random::InitState(seed);
        // A figure left out of this draw would otherwise keep its seat from the seed before and be
        // counted as seated.
        for (const auto& fan : placement->audiences) fan->transform().SetPosition(offStage);
        placement->SetPreset();
        int taken[4] = {}, seated = 0;
        for (const auto& fan : placement->audiences) {
            if (fan->transform().position() == offStage) continue;
            ++seated;
            // Undoes the layout above: x = 20 gives index 2.
            const int seat = static_cast<int>(fan->transform().position().x / 10);
            ++taken[seat];
            ++usedSeats[seat];
            EXPECT_LT(Quaternion::Angle(fan->transform().rotation(),
                                        placement->places[seat]->transform().rotation()),
                      0.01f);
        }
        // The expected number is the smallest of audienceCount, the figures and the three seats: 5
        // asked for with 4 figures seats 3, with 2 figures it seats 2.
        EXPECT_EQ(seated, c.seated) << "seed " << seed;
        for (int s = 0; s < 4; ++s) EXPECT_LE(taken[s], 1) << "seed " << seed << ", seat " << s;
    }
    EXPECT_EQ(usedSeats[3], 0) << "the fourth place is never a seat";
    for (int s = 0; s < 3; ++s) EXPECT_GT(usedSeats[s], 0) << "every seat is drawn now and then";
}

INSTANTIATE_TEST_SUITE_P(PlacementManager, PlacementSeats,
                         ::testing::Values(SeatCase{"TwoOfThreeFiguresLeaveASeatEmpty", 2, 3, 2},
                                           SeatCase{"ThreeFillEverySeat", 3, 3, 3},
                                           SeatCase{"MoreThanTheFiguresSeatsThoseThereAre", 5, 2, 2},
                                           SeatCase{"MoreThanTheSeatsSeatsThree", 5, 4, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace game::test
