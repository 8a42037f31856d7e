/*
 * Checks that an animation event can call a method on another object through an EventRelay, and
 * how the relay reports calls it cannot make. The event's argument picks a signal, and that
 * signal's calls name the target, component type, method and argument to pass. One table runs this
 * path for three ways to find the target; two further tests give the relay missing targets and
 * faulty content.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/EventRelay.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {

struct Door : Component {
    std::vector<std::string> heard;
    void Open(std::string how) { heard.push_back(std::move(how)); }
    static void Reflect(TypeBuilder<Door>& t) { t.Method("Open", &Door::Open); }
};

// The lever's clip sends "Pull" to its relay at 0.5 s; the relay opens the door.
const char* kLever = R"({"type": "AnimatorController", "fields": {
    "clips": [{"name": "Pull", "length": 1, "events": [{"time": 0.5, "function": "Relay", "argument": "Pull"}]}],
    "layers": [{"states": [{"name": "Pull", "clip": "Pull"}]}]}})";

struct RelayCase {
    const char* name;
    // Pasted into the calls array as it stands, so it has to be one complete JSON object.
    const char* call; // the relay's call, as content
};
void PrintTo(const RelayCase& c, std::ostream* os) {
    *os << c.name;
}

class Relays : public ::testing::TestWithParam<RelayCase> {};

TEST_P(Relays, AnAnimationEventReachesAnotherObject) {
    TypeRegistry::Register<Door>("AnimTest.Door");
    test::TestWorld tw{1.0 / 16};
    tw.WriteContent("Assets/Anim/Lever.json", kLever);
    // Decoy carries a Door too but is inactive and listed first, so a search by component type
    // that ignored the active flag could pick it and leave the door in Hall silent.
    std::string scene = std::string(R"({"objects": [
        {"name": "Decoy", "active": false, "components": [{"type": "AnimTest.Door"}]},
        {"name": "Hall", "children": [{"name": "Door", "id": "door", "components": [{"type": "AnimTest.Door"}]}]},
        {"name": "Lever", "components": [
            {"type": "Animator", "fields": {"controller": {"asset": "Anim/Lever"}}},
            {"type": "EventRelay", "fields": {"signals": [{"name": "Pull", "calls": [)") +
                        GetParam().call + "]}]}}]}]}";
    ASSERT_TRUE(tw.LoadJson(scene)) << tw.log().Text();
    auto* door = tw.Find("Hall/Door")->GetComponent<Door>();
    // Seven frames of 1/16 s are 0.4375 s, just short of the event; the eighth lands on 0.5 s
    // exactly.
    tw.Step(7);
    EXPECT_TRUE(door->heard.empty());
    tw.Step(1);
    // The door hears the call's own "wide", not the event's "Pull", which only picked the signal.
    EXPECT_EQ(door->heard, (std::vector<std::string>{"wide"}));
    EXPECT_EQ(tw.log().Count(LogLevel::Warning), 0) << tw.log().Text();
}

INSTANTIATE_TEST_SUITE_P(
    Table, Relays,
    ::testing::Values(
        RelayCase{
            "ByReference",
            R"({"target": {"ref": "#door"}, "component": "AnimTest.Door", "method": "Open", "argument": "wide"})"},
        RelayCase{
            "ByName",
            R"({"target": {"name": "Hall/Door"}, "component": "AnimTest.Door", "method": "Open", "argument": "wide"})"},
        RelayCase{"ByComponentType",
                  R"({"component": "AnimTest.Door", "method": "Open", "argument": "wide"})"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RelayFixture : ::testing::Test {
    test::TestWorld tw;
    RelayFixture() { TypeRegistry::Register<Door>("AnimTest.Door"); }
};

TEST_F(RelayFixture, MissingTargetsAndSignalsWarnAndSkip) {
    ASSERT_TRUE(tw.LoadJson(
        R"({"objects": [{"name": "Relay", "components": [{"type": "EventRelay", "fields": {"signals": [
        {"name": "Knock", "calls": [{"target": {"name": "Gone"}, "component": "AnimTest.Door", "method": "Open", "argument": "x"}]},
        {"name": "Ring", "calls": [{"component": "AnimTest.Door", "method": "Open", "argument": "x"}]}]}}]}]})"))
        << tw.log().Text();
    auto* relay = tw.Find("Relay")->GetComponent<EventRelay>();
    // The scene loaded although nothing is named Gone and no Door exists: targets given by name or
    // type are looked up when the signal is relayed, so a miss is a warning and not a load error.
    relay->Relay("Knock");
    EXPECT_TRUE(tw.log().Contains("no active object is named 'Gone'", LogLevel::Warning)) << tw.log().Text();
    relay->Relay("Ring");
    EXPECT_TRUE(tw.log().Contains("no active AnimTest.Door was found", LogLevel::Warning)) << tw.log().Text();
    for (int i = 0; i < 3; ++i) relay->Relay("Bell");
    EXPECT_EQ(tw.log().Count("has no signal 'Bell'"), 1);
}

TEST_F(RelayFixture, CallsThatCannotWorkAreLoadErrors) {
    // These mistakes show in the content itself, such as an unknown method or an argument of the
    // wrong type, so each has to make the load fail.
    struct Case {
        const char* call;
        const char* error;
    } cases[] = {
        {R"({"target": {"name": "Door"}, "component": "AnimTest.Door", "method": "Slam"})",
         "has no operation 'Slam'"},
        {R"({"component": "Nope", "method": "Open"})", "unknown component type 'Nope'"},
        {R"({"component": "AnimTest.Door", "method": "Open", "argument": 3})", "'Open' takes a string"},
        {R"({"method": "Open"})", "needs a \"target\""},
        {R"({"target": {"ref": "#relay"}, "component": "AnimTest.Door", "method": "Open"})",
         "has no AnimTest.Door"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Each case is expected to log the path /signals/0/calls/0, so without clearing, a later
        // case could pass on an earlier one's message.
        tw.log().Clear();
        std::string scene =
            std::string(
                R"({"objects": [{"name": "Relay", "id": "relay", "components": [{"type": "EventRelay", "fields": {"signals": [
            {"name": "Knock", "calls": [)") +
            c.call + "]}]}}]}]}";
        EXPECT_FALSE(tw.LoadJson(scene));
        EXPECT_TRUE(tw.log().Contains(c.error)) << tw.log().Text();
        EXPECT_TRUE(tw.log().Contains("/signals/0/calls/0")) << tw.log().Text();
    }
}

} // namespace
