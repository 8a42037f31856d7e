/*
 * Loads animator controllers written as JSON through the content loader and checks what it accepts
 * and refuses. A table of faulty controllers drives one parameterised test: loading must give
 * null, and the errors must tell the file, the place in the JSON and the reason. Most cases take
 * the shared sound pieces below and swap a single one, so that the swapped piece is what the
 * loader complains about. The last test loads those same pieces unchanged and looks its parts up
 * by name. Each test writes its files into a TestWorld of its own before it loads from it.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimatorController.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {

// Registered by the test under a name the table uses, so that the lookup finds a type and the case
// fails on its not being a StateMachineBehaviour, not as an unknown type like 'Ghost'.
struct NotABehaviour : Component {};

// A valid controller with one part replaced by the case's text.
std::string Controller(const std::string& parameters, const std::string& clips, const std::string& states,
                       const std::string& transitions) {
    // Each argument is the inside of a JSON array, without its brackets: elements are joined by
    // commas, and an empty string gives an empty array. Clips belong to the controller and states
    // to its one layer, hence paths such as /fields/clips/0 and /fields/layers/0/states/0.
    return R"({"type": "AnimatorController", "fields": {"parameters": [)" + parameters + R"(], "clips": [)" +
           clips + R"(], "layers": [{"states": [)" + states + R"(], "transitions": [)" + transitions +
           "]}]}}";
}

// The order counts: "Go" is 0 and "Fast" is 1, so the parameter that ParameterTwice appends is
// reported at /fields/parameters/2.
const char* kParams = R"({"name": "Go", "type": "Trigger"}, {"name": "Fast", "type": "Bool"})";
// State "A" refers to this clip by name, so a case that puts a faulty inline clip here keeps the
// name "Walk".
const char* kClips = R"({"name": "Walk", "length": 1, "loop": true})";
// "B" has no clip, which is allowed: the good controller loads with it.
const char* kStates = R"({"name": "A", "clip": "Walk"}, {"name": "B"})";
const char* kTransitions = R"({"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "If"}]})";

struct BadController {
    const char* name;
    // The whole text of the asset file, not just the faulty part.
    std::string json;
    // A fragment of the message, looked for anywhere in the joined errors.
    const char* error;
    const char* path;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadController; a failure then shows the case's name, not the bytes of the struct.
void PrintTo(const BadController& c, std::ostream* os) {
    *os << c.name;
}

class BadControllers : public ::testing::TestWithParam<BadController> {};

TEST_P(BadControllers, FailToLoadWithFileAndPlace) {
    // Runs once for each case, so the same type may be registered under the same name many times
    // in one process.
    TypeRegistry::Register<NotABehaviour>("AnimTest.NotABehaviour");
    test::TestWorld tw;
    const BadController& c = GetParam();
    tw.WriteContent("Assets/Anim/Bad.json", c.json);
    // Only BrokenClipAsset refers to this file, as "Anim/Broken"; the other cases leave it unused.
    tw.WriteContent(
        "Assets/Anim/Broken.json",
        R"({"type": "AnimationClip", "fields": {"curves": [{"property": "colour.r", "curve": [[0, 1]]}]}})");
    std::vector<ContentError> errors;
    EXPECT_EQ(tw.content().LoadAsset("Anim/Bad", errors), nullptr);
    std::string text;
    // Joined, so that neither the number of errors nor their order matters to the checks below.
    for (const auto& e : errors) text += e.ToString() + "\n";
    // The ": " after the path makes it match to its end: an error at /fields/clips/0/events/0 does
    // not pass for one expected at /fields/clips/0.
    EXPECT_NE(text.find("Assets/Anim/Bad.json at " + std::string(c.path) + ": "), std::string::npos) << text;
    EXPECT_NE(text.find(c.error), std::string::npos) << text;
}

// The names become test names, so they must be unique and made of letters, digits and underscores.
// Cases that replace the states with "A" alone pass no transitions, since kTransitions leads to
// "B" and would add an unknown state of its own. UnknownDefaultState writes its JSON in full
// because Controller() has no place for a default state.
INSTANTIATE_TEST_SUITE_P(
    Table, BadControllers,
    ::testing::Values(
        BadController{
            "UnknownParameter",
            Controller(kParams, kClips, kStates,
                       R"({"from": "A", "to": "B", "conditions": [{"parameter": "Og", "mode": "If"}]})"),
            "unknown parameter 'Og'", "/fields/layers/0/transitions/0/conditions/0/parameter"},
        BadController{
            "ModeDoesNotFitTheType",
            Controller(
                kParams, kClips, kStates,
                R"({"from": "A", "to": "B", "conditions": [{"parameter": "Fast", "mode": "Greater"}]})"),
            "'Fast' is a Bool: test it with If or IfNot", "/fields/layers/0/transitions/0/conditions/0/mode"},
        BadController{
            "UnknownTargetState",
            Controller(kParams, kClips, kStates,
                       R"({"from": "A", "to": "C", "conditions": [{"parameter": "Go", "mode": "If"}]})"),
            "unknown state 'C'", "/fields/layers/0/transitions/0/to"},
        BadController{
            "UnknownSourceState",
            Controller(kParams, kClips, kStates,
                       R"({"from": "Z", "to": "B", "conditions": [{"parameter": "Go", "mode": "If"}]})"),
            "unknown state 'Z'", "/fields/layers/0/transitions/0/from"},
        BadController{"TransitionThatWouldAlwaysFire",
                      Controller(kParams, kClips, kStates, R"({"from": "A", "to": "B"})"),
                      "needs a condition or an exit time", "/fields/layers/0/transitions/0"},
        BadController{"UnknownClip", Controller(kParams, kClips, R"({"name": "A", "clip": "Wlak"})", ""),
                      "unknown clip 'Wlak'", "/fields/layers/0/states/0/clip"},
        BadController{
            "UnknownDefaultState",
            R"({"type": "AnimatorController", "fields": {"layers": [{"defaultState": "Q", "states": [{"name": "A"}]}]}})",
            "unknown state 'Q'", "/fields/layers/0/defaultState"},
        BadController{"StateTwice", Controller(kParams, kClips, R"({"name": "A"}, {"name": "A"})", ""),
                      "the state 'A' is declared twice", "/fields/layers/0/states/1/name"},
        BadController{"UnknownBehaviour",
                      Controller(kParams, kClips, R"({"name": "A", "behaviours": ["Ghost"]})", ""),
                      "unknown behaviour type 'Ghost'", "/fields/layers/0/states/0/behaviours/0"},
        BadController{
            "ComponentThatIsNoBehaviour",
            Controller(kParams, kClips, R"({"name": "A", "behaviours": ["AnimTest.NotABehaviour"]})", ""),
            "'AnimTest.NotABehaviour' is not a StateMachineBehaviour",
            "/fields/layers/0/states/0/behaviours/0"},
        BadController{"SpeedParameterNotAFloat",
                      Controller(kParams, kClips, R"({"name": "A", "speedParameter": "Fast"})", ""),
                      "the speed parameter 'Fast' must be a Float",
                      "/fields/layers/0/states/0/speedParameter"},
        BadController{
            "UnsupportedCurveProperty",
            Controller(
                kParams,
                R"({"name": "Walk", "length": 1, "curves": [{"path": "Rig/Hand", "property": "position.y", "curve": [[0, 1]]}]})",
                kStates, kTransitions),
            "unknown property 'position.y'", "/fields/clips/0/curves/0/property"},
        BadController{
            "EventWithAnObjectArgument",
            Controller(
                kParams,
                R"({"name": "Walk", "length": 1, "events": [{"time": 0.5, "function": "Step", "argument": [1]}]})",
                kStates, kTransitions),
            "expected an event argument (an int, float, string or bool), got an array",
            "/fields/clips/0/events/0/argument"},
        BadController{"EventWithoutFunction",
                      Controller(kParams, R"({"name": "Walk", "length": 1, "events": [{"time": 0.5}]})",
                                 kStates, kTransitions),
                      "an event needs a \"function\"", "/fields/clips/0/events/0"},
        BadController{
            "EventPastTheClip",
            Controller(kParams,
                       R"({"name": "Walk", "length": 1.5, "events": [{"time": 3e38, "function": "Step"}]})",
                       kStates, kTransitions),
            "the event 'Step' at 3e+38 s lies outside the clip (0 to 1.5 s)",
            "/fields/clips/0/events/0/time"},
        BadController{"ClipWithoutLength", Controller(kParams, R"({"name": "Walk"})", kStates, kTransitions),
                      "needs a length above 0", "/fields/clips/0"},
        BadController{"ParameterTwice",
                      Controller(kParams + std::string(R"(, {"name": "Go", "type": "Bool"})"), kClips,
                                 kStates, kTransitions),
                      "the parameter 'Go' is declared twice", "/fields/parameters/2"},
        BadController{"BrokenClipAsset",
                      Controller(kParams, R"({"asset": "Anim/Broken"})", kStates, kTransitions),
                      "cannot load the asset 'Anim/Broken'", "/fields/clips/0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimatorContent, AGoodControllerLoadsAndNamesItsParts) {
    test::TestWorld tw;
    tw.WriteContent("Assets/Anim/Good.json", Controller(kParams, kClips, kStates, kTransitions));
    std::vector<ContentError> errors;
    auto c = tw.content().LoadAsset<AnimatorController>("Anim/Good", errors);
    // A failed load may leave the list empty, so it is tested before its first entry is read.
    ASSERT_TRUE(c) << (errors.empty() ? "" : errors[0].ToString());
    EXPECT_EQ(c->FindParameter("Fast"), 1);
    EXPECT_EQ(c->FindState(0, "B"), 1);
    // The file lists transitions on the layer, while the built layer keeps them with the state
    // they leave: here "A", at index 0.
    EXPECT_EQ(c->builtLayers()[0].states[0].transitions.size(), 1u);
}

} // namespace
