/*
 * Steps a TimelinePlayer through simulated time and checks which signals it sends, in what order,
 * and the state and time it ends in. The fixture writes one timeline asset and builds a scene in
 * which signals A to D each call Hear on the Ear object, so the order of sending can be read back
 * from that component's list. Load puts the scene in, StepSeconds moves time on, and the tests
 * then compare the list and the player. The last test needs no player and reads load errors
 * straight from the content database.
 */
#include <gtest/gtest.h>

#include "engine/anim/TimelinePlayer.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {

struct Listener : Component {
    std::vector<std::string> heard;
    void Hear(std::string s) { heard.push_back(std::move(s)); }
    static void Reflect(TypeBuilder<Listener>& t) { t.Method("Hear", &Listener::Hear); }
};

using Heard = std::vector<std::string>;

// Signals out of order in the file; D sits on the very end.
const char* kCutScene = R"({"type": "TimelineAsset", "fields": {"length": 2, "signals": [
    {"time": 1.5, "name": "C"}, {"time": 0, "name": "A"}, {"time": 2, "name": "D"}, {"time": 0.5, "name": "B"}]}})";

struct TimelineFixture : ::testing::Test {
    // One sixteenth is exact in binary, so a run of steps adds up without rounding: 4.25 s is 68
    // steps and 0.25 s is 4.
    test::TestWorld tw{1.0 / 16};
    TimelineFixture() {
        // The scene text names the component by this string, so it has to be registered before
        // Load runs.
        TypeRegistry::Register<Listener>("AnimTest.Listener");
        tw.WriteContent("Assets/Cut/Intro.json", kCutScene);
    }
    // Gives null when the scene does not load, so callers assert on the pointer first.
    // playerFields is pasted into the player's JSON behind the signals; an empty string adds no
    // comma.
    TimelinePlayer* Load(const std::string& playerFields) {
        std::string bindings;
        for (const char* s : {"A", "B", "C", "D"})
            bindings +=
                std::string(bindings.empty() ? "" : ",") + R"({"name": ")" + s +
                R"(", "calls": [{"target": {"ref": "#ear"}, "component": "AnimTest.Listener", "method": "Hear", "argument": ")" +
                s + R"("}]})";
        std::string scene =
            R"({"objects": [{"name": "Ear", "id": "ear", "components": [{"type": "AnimTest.Listener"}]},
            {"name": "Director", "components": [{"type": "TimelinePlayer", "fields": {"timeline": {"asset": "Cut/Intro"}, "signals": [)" +
            bindings + "]" + (playerFields.empty() ? "" : ", ") + playerFields + "}}]}]}";
        if (!tw.LoadJson(scene)) return nullptr;
        return tw.Find("Director")->GetComponent<TimelinePlayer>();
    }
    const Heard& heard() { return tw.Find("Ear")->GetComponent<Listener>()->heard; }
};

struct WrapCase {
    const char* name;
    const char* fields;
    double seconds;
    Heard heard;
    PlayState state;
    double time;
};
// GoogleTest picks this overload up and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.name;
}

class Wraps : public TimelineFixture, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(Wraps, SignalsFireInOrderOncePerPass) {
    const WrapCase& c = GetParam();
    TimelinePlayer* p = Load(c.fields);
    ASSERT_TRUE(p) << tw.log().Text();
    tw.StepSeconds(c.seconds);
    EXPECT_EQ(heard(), c.heard);
    EXPECT_EQ(p->state(), c.state);
    EXPECT_NEAR(p->time(), c.time, 1e-9);
}

// The timeline is 2 s long, so 4.25 s of looping is two full passes plus 0.25 s: A to D twice,
// then the A at 0 of the third pass, with B at 0.5 still ahead. Running out rewinds to 0, while
// Hold stays in Playing at 2.
INSTANTIATE_TEST_SUITE_P(
    Table, Wraps,
    ::testing::Values(
        WrapCase{"StopsAtTheEnd", "", 3, {"A", "B", "C", "D"}, PlayState::Stopped, 0},
        WrapCase{"HoldsAtTheEnd", R"("wrapMode": "Hold")", 3, {"A", "B", "C", "D"}, PlayState::Playing, 2},
        WrapCase{"Loops",
                 R"("wrapMode": "Loop")",
                 4.25,
                 {"A", "B", "C", "D", "A", "B", "C", "D", "A"},
                 PlayState::Playing,
                 0.25},
        WrapCase{"WaitsForPlay", R"("playOnAwake": false)", 3, {}, PlayState::Stopped, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimelineFixture, PauseStopAndGameTime) {
    TimelinePlayer* p = Load("");
    ASSERT_TRUE(p) << tw.log().Text();
    Time::SetTimeScale(0);
    tw.StepSeconds(1);
    EXPECT_EQ(heard(), Heard{}) << "not even the signal at 0 while game time stands still";
    Time::SetTimeScale(0.5f);
    tw.StepSeconds(1.25); // 0.625 s of game time
    EXPECT_EQ(heard(), (Heard{"A", "B"}));
    p->Pause();
    tw.StepSeconds(2);
    EXPECT_EQ(p->state(), PlayState::Paused);
    EXPECT_NEAR(p->time(), 0.625, 1e-6);
    p->Play();
    // Half speed turns 2 s into 1 s; 0.625 + 1 passes C at 1.5 and stops short of D at 2.
    tw.StepSeconds(2); // to 1.625
    EXPECT_EQ(heard(), (Heard{"A", "B", "C"})) << "resuming sends nothing twice";
    p->Stop();
    EXPECT_EQ(p->time(), 0);
    p->Play();
    // This is 0.125 s of timeline, enough for A alone.
    tw.StepSeconds(0.25);
    EXPECT_EQ(heard(), (Heard{"A", "B", "C", "A"})) << "a stopped timeline plays from the start";
}

TEST_F(TimelineFixture, ABindingTheTimelineNeverSendsWarnsOnce) {
    tw.WriteContent("Assets/Cut/Short.json",
                    R"({"type": "TimelineAsset", "fields": {"signals": [{"time": 1, "name": "Go"}]}})");
    ASSERT_TRUE(
        tw.LoadJson(R"({"objects": [{"name": "Director", "components": [{"type": "TimelinePlayer", "fields": {
        "timeline": {"asset": "Cut/Short"}, "signals": [{"name": "Og", "calls": []}]}}]}]})"))
        << tw.log().Text();
    auto* p = tw.Find("Director")->GetComponent<TimelinePlayer>();
    EXPECT_DOUBLE_EQ(p->duration(), 1) << "the length comes from the last signal";
    // A second start gives the warning a chance to repeat, and the count below must still be 1.
    p->Stop();
    p->Play();
    EXPECT_EQ(tw.log().Count("binds 'Og', which 'Cut/Short' never sends"), 1) << tw.log().Text();
}

TEST(TimelineContent, SignalsOutsideTheTimelineAreLoadErrors) {
    test::TestWorld tw;
    tw.WriteContent(
        "Assets/Cut/Bad.json",
        R"({"type": "TimelineAsset", "fields": {"length": 1, "signals": [{"time": 3, "name": "Late"}, {"time": 0}]}})");
    std::vector<ContentError> errors;
    EXPECT_EQ(tw.content().LoadAsset("Cut/Bad", errors), nullptr);
    // The first signal lies at 3 in a timeline of length 1 and the second has no name, so both
    // faults are reported in one load, in file order.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].path, "/fields/signals/0/time");
    EXPECT_NE(errors[0].message.find("'Late' at 3"), std::string::npos) << errors[0].message;
    EXPECT_EQ(errors[1].path, "/fields/signals/1/name");
}

} // namespace
