/*
 * Puts the dancers at chosen distances, lets game time run and checks the meter's score, the
 * heart's fill and the sounds played. StartDance has to come first, because the meter takes its
 * starting distance there; Spread then sets the gap and StepSeconds runs the meter's timers. Waits
 * such as 1.1 s overshoot a step by a tenth of a second, so that step has landed and the next has
 * not.
 */
#include "tests/game/dance/DanceFixture.h"

namespace game::test {
namespace {

// The allowed distance is 8: the starting 6 plus 2. Steps of 5 up or 10 down every 0.5 s, and a
// drop only once the dancers have been apart for 1 s.
struct DistanceCase {
    const char* name;
    float distance;
    float after1s, after2s; // from a score of 50
};
void PrintTo(const DistanceCase& c, std::ostream* os) {
    *os << c.name;
}

class RelationshipAroundTheLimit : public DanceFixture, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(RelationshipAroundTheLimit, FillsWhileCloseAndDrainsOnceApartForTheGraceTime) {
    const DistanceCase& c = GetParam();
    StartDance();
    Dancer::Relationship* meter = Meter();
    // The meter rewrites this field at the start: the level gives 2 as an allowance, and from here
    // on it is an absolute distance.
    EXPECT_EQ(meter->turnOffDistance, 8);
    EXPECT_EQ(meter->CurrentRelationshipScore(), 100) << "starts full";
    Spread(c.distance);
    meter->SetCurrentRelationshipScore(50);
    // With both timers reloaded, the steps count from here. Close, rises at 0.5 and 1.0 s take 50
    // to 60 and two more make 70; apart, the first drop waits until 1.0 s for 40, and those at 1.5
    // and 2.0 s leave 20.
    meter->_unitTimer = meter->unitTimerLimit;
    meter->_reduceTimerTrigger = meter->reduceTimerTriggerLimit;
    EXPECT_FLOAT_EQ(HeartFill(), 0.5f);

    tw.StepSeconds(1.1);
    EXPECT_EQ(meter->CurrentRelationshipScore(), c.after1s);
    tw.StepSeconds(1.1);
    EXPECT_EQ(meter->CurrentRelationshipScore(), c.after2s);
    EXPECT_FLOAT_EQ(HeartFill(), c.after2s / 100);
}

INSTANTIATE_TEST_SUITE_P(Relationship, RelationshipAroundTheLimit,
                         ::testing::Values(DistanceCase{"Closest", 4, 60, 70},
                                           DistanceCase{"JustInside", 7.9f, 60, 70},
                                           DistanceCase{"OnTheLimit", 8, 60, 70},
                                           DistanceCase{"JustOutside", 8.1f, 40, 20},
                                           DistanceCase{"Farthest", 12, 40, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DanceFixture, AFullMeterStaysFullAndTheScoreIsCappedButNotFloored) {
    StartDance();
    Dancer::Relationship* meter = Meter();
    tw.StepSeconds(3);
    EXPECT_EQ(meter->CurrentRelationshipScore(), 100);
    EXPECT_EQ(HeartFill(), 1);
    meter->SetCurrentRelationshipScore(150);
    EXPECT_EQ(meter->CurrentRelationshipScore(), 100);
    // The negative score is kept and only the drawn fill stops at 0, so a check for an empty heart
    // has to be zero or less.
    meter->SetCurrentRelationshipScore(-30);
    EXPECT_EQ(meter->CurrentRelationshipScore(), -30);
    EXPECT_EQ(HeartFill(), 0);
}

TEST_F(DanceFixture, ComingBackWithinTheDistanceReloadsTheGraceTime) {
    StartDance();
    Dancer::Relationship* meter = Meter();
    Spread(10);
    tw.StepSeconds(1.1);
    ASSERT_EQ(meter->CurrentRelationshipScore(), 90);
    Spread(6);
    tw.StepSeconds(0.2);
    // The last drop came 0.1 s before the dancers met, so without the reload the next would be due
    // within 0.4 s of this point and the 0.9 s wait would show 80.
    Spread(10);
    tw.StepSeconds(0.9);
    EXPECT_EQ(meter->CurrentRelationshipScore(), 90) << "a whole second apart again before the next drop";
    tw.StepSeconds(0.2);
    EXPECT_EQ(meter->CurrentRelationshipScore(), 80);
}

// 69 apart, 68 together, 70 for a step up, 71 for a step down to 80 or under.
TEST_F(DanceFixture, TheMeterSoundsAsTheDancersMeetAndPartAndAsItFillsOrRunsLow) {
    StartDance();
    Dancer::Relationship* meter = Meter();
    meter->togetherSoundId = 68;
    meter->apartSoundId = 69;
    meter->fillSoundId = 70;
    meter->lowSoundId = 71;
    meter->lowScore = 80;
    ClearSounds();
    tw.StepSeconds(1);
    EXPECT_TRUE(SoundIds().empty()) << "close and full: nothing changes";

    Spread(10);
    tw.StepSeconds(1.1);
    ASSERT_EQ(meter->CurrentRelationshipScore(), 90);
    EXPECT_EQ(SoundIds(), (std::vector<int>{69})) << "apart once, and 90 is not low";
    tw.StepSeconds(0.5);
    ASSERT_EQ(meter->CurrentRelationshipScore(), 80);
    EXPECT_EQ(SoundIds(), (std::vector<int>{69, 71}));

    Spread(6);
    tw.StepSeconds(0.6);
    ASSERT_EQ(meter->CurrentRelationshipScore(), 85);
    EXPECT_EQ(SoundIds(), (std::vector<int>{69, 71, 68, 70}));
}

TEST_F(DanceFixture, TheMeterHoldsOutsideTheGameState) {
    StartDance();
    // Past the limit of 8, so in the running game these 3 s would bring several drops once the
    // grace time ran out.
    Spread(10);
    engine::FindObjectOfType<GameManager>()->SetGameState(GameType::GameState::PREPARE);
    tw.StepSeconds(3);
    EXPECT_EQ(Meter()->CurrentRelationshipScore(), 100);
}

} // namespace
} // namespace game::test
