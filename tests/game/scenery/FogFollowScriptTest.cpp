/*
 * Plays one fog glide per case in a started level and samples the level manager's fogOffset
 * halfway, shortly before the end and after it. The slow-motion case shows that the glide runs on
 * scaled time.
 */
#include "tests/game/GameFixture.h"

#include <cmath>

#include "engine/core/Time.h"
#include "game/level/LevelManagerSimple.h"
#include "game/scenery/FogFollowScript.h"

namespace game::test {
namespace {

struct GlideCase {
    const char* name;
    float current, target;
    float timeScale;
    // Equals 2.5 / timeScale, so 5 at half speed.
    double realSeconds; // 2.5 s of game time
};
void PrintTo(const GlideCase& c, std::ostream* os) {
    *os << c.name;
}

class FogFollowScriptGlide : public GameFixture, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(FogFollowScriptGlide, EndsExactlyOnTheTargetAfterTwoAndAHalfSecondsOfGameTime) {
    const GlideCase& c = GetParam();
    GameManager* gm = StartLevel();
    ASSERT_TRUE(gm);
    LevelManagerSimple* lm = gm->_levelManager.get();
    auto* fog = engine::GameObject::Create("Fog")->AddComponent<FogFollowScript>();
    fog->current = c.current;
    fog->target = c.target;
    tw.Step();
    engine::Time::SetTimeScale(c.timeScale);

    fog->Call();
    // At half time Up expects 5 within 0.2, and Down expects 4 within 0.24.
    tw.StepSeconds(c.realSeconds / 2);
    // The call itself takes the first step, so allow a couple of frames.
    EXPECT_NEAR(lm->fogOffset, (c.current + c.target) / 2, std::abs(c.target - c.current) * 0.02f);
    // Brings the total to 95%, or 2.375 s of game time.
    tw.StepSeconds(c.realSeconds * 0.45);
    EXPECT_NE(lm->fogOffset, c.target) << "not there before 2.5 s";
    tw.StepSeconds(c.realSeconds * 0.05 + 0.1);
    EXPECT_EQ(lm->fogOffset, c.target);
    EXPECT_EQ(fog->x, c.target);

    // No case has 3 as its target, so a glide still running would overwrite it during these steps.
    lm->fogOffset = 3;
    tw.Step(3);
    EXPECT_EQ(lm->fogOffset, 3) << "the glide is over";
}

INSTANTIATE_TEST_SUITE_P(FogFollowScript, FogFollowScriptGlide,
                         ::testing::Values(GlideCase{"Up", 0, 10, 1, 2.5}, GlideCase{"Down", 10, -2, 1, 2.5},
                                           GlideCase{"InSlowMotion", 0, 10, 0.5f, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace game::test
