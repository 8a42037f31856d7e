/*
 * Drives an Animator frame by frame through controllers written as JSON and checks its states, the
 * poses it writes, the events it fires and the warnings it logs. The fixture registers the helper
 * components, writes controller and scene as content, loads them and hands back the animator of
 * 'Hero'. Tables of cases then set parameters, run frames of 1/16 s and compare the result, while
 * the single tests do so by hand for one topic. Results are read back from the scene: Watcher logs
 * state callbacks, Receiver and Echo record event calls, and child transforms show what the curves
 * did.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Turns state callbacks into text such as "enter Idle@0", state name and layer index, so a test
// can compare a whole sequence at once. One instance serves all the states that list it, so the
// log mixes their entries in the order they happened.
struct Watcher : StateMachineBehaviour {
    Log seen;
    void OnStateEnter(Animator&, const AnimatorStateInfo& s, int layer) override {
        seen.push_back("enter " + s.name + "@" + std::to_string(layer));
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& s, int layer) override {
        seen.push_back("exit " + s.name + "@" + std::to_string(layer));
    }
    static void Reflect(TypeBuilder<Watcher>& t) { t.Base<StateMachineBehaviour>(); }
};

// Two components with the same operation: an animation event reaches both.
struct Receiver : Component {
    std::vector<int> marks;
    int pings = 0;
    void Mark(int id) { marks.push_back(id); }
    void Ping() { ++pings; }
    // Packs both arguments into one mark, 1 and 2 giving 12. EventArgumentsFitTheOperation expects
    // no such mark, because an event passes one argument and this operation takes two.
    void Pair(int a, int b) { marks.push_back(a * 10 + b); }
    static void Reflect(TypeBuilder<Receiver>& t) {
        t.Method("Mark", &Receiver::Mark).Method("Ping", &Receiver::Ping).Method("Pair", &Receiver::Pair);
    }
};
// Shares the operation name Mark with Receiver but not its type, so a test can tell whether an
// event is sent to the whole object or just to the first component that has the operation.
struct Echo : Component {
    std::vector<int> marks;
    void Mark(int id) { marks.push_back(id); }
    static void Reflect(TypeBuilder<Echo>& t) { t.Method("Mark", &Echo::Mark); }
};

constexpr double kDt = 1.0 / 16; // exact in binary, so exit times land on frames

// Uses each condition mode once or more: If and IfNot on triggers and bools, Greater and Less on a
// float, Equals and NotEqual on an int. Exit times count in clip lengths, not seconds: Leap lasts
// 0.5 s, so exit time 1 comes after eight frames and 0.5 of Run after four. Jump goes back to Idle
// on exit time alone, with no condition. Fall has no clip, and Run, Fall and Spin list no
// behaviour, which other tests below rely on.
const char* kHero = R"({"type": "AnimatorController", "fields": {
    "parameters": [
        {"name": "Jump", "type": "Trigger"},
        {"name": "Grounded", "type": "Bool", "defaultBool": true},
        {"name": "Speed", "type": "Float"},
        {"name": "Mode", "type": "Int"}
    ],
    "clips": [
        {"name": "Idle", "length": 1, "loop": true},
        {"name": "Leap", "length": 0.5},
        {"name": "Run", "length": 0.5, "loop": true},
        {"asset": "Anim/Spin"}
    ],
    "layers": [{"name": "Base", "defaultState": "Idle",
        "states": [
            {"name": "Idle", "clip": "Idle", "behaviours": ["AnimTest.Watcher"]},
            {"name": "Jump", "clip": "Leap", "behaviours": ["AnimTest.Watcher"]},
            {"name": "Run", "clip": "Run"},
            {"name": "Fall"},
            {"name": "Spin", "clip": "Spin"}
        ],
        "transitions": [
            {"from": "Idle", "to": "Jump", "conditions": [{"parameter": "Jump", "mode": "If"}]},
            {"from": "Jump", "to": "Idle", "hasExitTime": true, "exitTime": 1},
            {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.5}]},
            {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.5}]},
            {"from": "Run", "to": "Jump", "hasExitTime": true, "exitTime": 0.5,
             "conditions": [{"parameter": "Jump", "mode": "If"}]},
            {"from": "AnyState", "to": "Fall", "canTransitionToSelf": false,
             "conditions": [{"parameter": "Grounded", "mode": "IfNot"}]},
            {"from": "Fall", "to": "Idle", "conditions": [{"parameter": "Grounded", "mode": "If"}]},
            {"from": "Idle", "to": "Spin", "conditions": [{"parameter": "Mode", "mode": "Equals", "threshold": 2}]},
            {"from": "Spin", "to": "Idle", "conditions": [{"parameter": "Mode", "mode": "NotEqual", "threshold": 2}]}
        ]}]
}})";

// Gives neither a name nor a length, so both must be derived: the name "Spin" from the file and
// the length of 2 s from the last key. ClipLengthOfTheCurrentState checks both, and kHero can
// refer to the clip as "Spin" because of the first.
const char* kSpin = R"({"type": "AnimationClip", "fields": {
    "curves": [{"property": "localRotation.y", "curve": {"keys": [[0, 0, 90, 90], [2, 180, 90, 90]]}}]}})";

// GoogleTest builds a fresh fixture for each test and each table case, so every one starts with
// its own world, content and scene.
struct AnimFixture : ::testing::Test {
    test::TestWorld tw{kDt};
    AnimFixture() {
        // The names must match the strings in the controller and scene JSON, and they must be
        // registered before Spawn loads any of it.
        TypeRegistry::Register<Watcher>("AnimTest.Watcher");
        TypeRegistry::Register<Receiver>("AnimTest.Receiver");
        TypeRegistry::Register<Echo>("AnimTest.Echo");
        // Written up front because kHero refers to this clip by its content path, "Anim/Spin".
        tw.WriteContent("Assets/Anim/Spin.json", kSpin);
    }

    // "Hero" with an animator, two receivers and children Rig/Hand and Rig/Light.
    Animator* Spawn(const std::string& controllerJson, const std::string& extraComponents = "") {
        tw.WriteContent("Assets/Anim/Test.json", controllerJson);
        std::string scene = R"({"objects": [{"name": "Hero", "components": [)" + extraComponents +
                            R"({"type": "Animator", "fields": {"controller": {"asset": "Anim/Test"}}},
                {"type": "AnimTest.Receiver"}, {"type": "AnimTest.Echo"}],
            "children": [{"name": "Rig", "children": [
                {"name": "Hand", "transform": {"position": [0.3, 0, 0]}},
                {"name": "Light"}]}]}]})";
        // A scene that fails to load gives null here, so callers assert on the result and print
        // the log, which tells more than a crash in the next line would.
        if (!tw.LoadJson(scene)) return nullptr;
        return tw.Find("Hero")->GetComponent<Animator>();
    }
    // The path starts below Hero, as in "Rig/Hand", and must exist, since the result is
    // dereferenced at once.
    Transform& Child(const char* path) { return *tw.Find("Hero")->transform().Find(path); }
};

// One move in a case: act runs first, then the frames, then the checks. With 0 frames the checks
// see what act did by itself, which is how the immediate effect of Play is tested.
struct Step {
    std::function<void(Animator&)> act;
    int frames;
    const char* state;
    float normalizedTime = -1; // checked when not negative
};
struct TransitionCase {
    const char* name;
    std::vector<Step> steps;
};
// GoogleTest finds this by argument type and prints the case's name with a failure instead of the
// raw bytes of the struct. It has to stay in the same namespace as the type.
void PrintTo(const TransitionCase& c, std::ostream* os) {
    *os << c.name;
}

void Nothing(Animator&) {}

class Transitions : public AnimFixture, public ::testing::WithParamInterface<TransitionCase> {};

// The steps of a case run on one animator and build on each other, so parameters, pending triggers
// and play time carry over from step to step.
TEST_P(Transitions, FollowTheirConditions) {
    Animator* a = Spawn(kHero);
    ASSERT_TRUE(a) << tw.log().Text();
    EXPECT_EQ(a->GetCurrentStateName(), "Idle") << "the default state is there before the first frame";
    int i = 0;
    for (const Step& s : GetParam().steps) {
        // Puts the index of the step into the failure text, as all steps of a case share the same
        // check lines.
        SCOPED_TRACE("step " + std::to_string(i++));
        s.act(*a);
        tw.Step(s.frames);
        EXPECT_EQ(a->GetCurrentStateName(), s.state);
        // Zero is a real expectation, a state entered on this very frame, so the marker for "do
        // not check" has to be negative.
        if (s.normalizedTime >= 0) {
            EXPECT_NEAR(a->GetNormalizedTime(), s.normalizedTime, 1e-5);
        }
    }
    // A misspelled parameter or state in the table would log a warning, so this also guards the
    // cases themselves.
    EXPECT_EQ(tw.log().Count(LogLevel::Warning), 0) << tw.log().Text();
}

// A condition that already holds is taken before the frame's time is added: Jump stands at (1/16)
// / 0.5 = 0.125 after one frame. An exit time is met by the time just added, so the next state
// begins at 0, and Idle reads 3/16 = 0.1875 three frames later. One transition is taken per frame,
// which is why a waiting trigger moves Fall to Idle on one frame and Idle to Jump on the next.
// Fall, without a clip, counts plain seconds: four frames give 0.25.
INSTANTIATE_TEST_SUITE_P(
    Table, Transitions,
    ::testing::Values(TransitionCase{"TriggerFiresOnceAndIsConsumed",
                                     {{[](Animator& a) { a.SetTrigger("Jump"); }, 1, "Jump", 0.125f},
                                      {Nothing, 6, "Jump"},
                                      {Nothing, 1, "Idle"}, // the one-shot clip reaches its exit time, 0.5 s
                                      {Nothing, 3, "Idle", 0.1875f}}},
                      TransitionCase{"TriggerStaysSetUntilAStateUsesIt",
                                     {{[](Animator& a) { a.SetBool("Grounded", false); }, 1, "Fall"},
                                      {[](Animator& a) { a.SetTrigger("Jump"); }, 3, "Fall"},
                                      {[](Animator& a) { a.SetBool("Grounded", true); }, 1, "Idle"},
                                      {Nothing, 1, "Jump"}}},
                      TransitionCase{"ResetTriggerCancelsIt",
                                     {{[](Animator& a) {
                                           // Both calls come before any frame runs, so the
                                           // animator never gets to see the trigger set; four
                                           // frames then leave time for a wrong transition to
                                           // show.
                                           a.SetTrigger("Jump");
                                           a.ResetTrigger("Jump");
                                       },
                                       4, "Idle"}}},
                      TransitionCase{"BoolHoldsTheStateWithoutRestartingIt",
                                     {{[](Animator& a) { a.SetBool("Grounded", false); }, 4, "Fall", 0.25f},
                                      {[](Animator& a) { a.SetBool("Grounded", true); }, 1, "Idle"}}},
                      TransitionCase{"LoopingExitTimeWaitsForThePoint",
                                     {{[](Animator& a) { a.SetFloat("Speed", 1); }, 1, "Run"},
                                      {[](Animator& a) { a.SetTrigger("Jump"); }, 2, "Run"},
                                      {Nothing, 1, "Jump", 0}}}, // Run reached half its 0.5 s loop
                      TransitionCase{"FloatAndIntThresholds",
                                     {{[](Animator& a) { a.SetFloat("Speed", 0.5f); }, 1, "Idle"},
                                      {[](Animator& a) { a.SetFloat("Speed", 0.6f); }, 1, "Run"},
                                      {[](Animator& a) { a.SetFloat("Speed", 0.4f); }, 1, "Idle"},
                                      {[](Animator& a) { a.SetInteger("Mode", 2); }, 1, "Spin"},
                                      {[](Animator& a) { a.SetInteger("Mode", 3); }, 1, "Idle"}}},
                      TransitionCase{"PlayJumpsToAStateAndTime",
                                     {{[](Animator& a) { a.Play("Jump", 0, 0.5f); }, 0, "Jump", 0.5f},
                                      {Nothing, 3, "Jump"},
                                      {Nothing, 1, "Idle"},
                                      {[](Animator& a) {
                                           // Speed has to be above 0.5 first, or the transition
                                           // from Run to Idle on "Less than 0.5" would leave Run
                                           // again on the first frame.
                                           a.SetFloat("Speed", 1);
                                           // Two frames of 1/16 s on a 0.5 s clip give 0.25. The
                                           // next step plays Run again without naming a time and
                                           // still expects 0.25: playing the state that is already
                                           // current does not start it over.
                                           a.Play("Run");
                                       },
                                       2, "Run", 0.25f},
                                      {[](Animator& a) { a.Play("Run"); }, 0, "Run", 0.25f}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Three states A, B and C on a one-second loop, each watched, with the case's transitions.
std::string RuleController(const std::string& transitions) {
    return R"({"type": "AnimatorController", "fields": {
        "parameters": [{"name": "Go", "type": "Trigger"}, {"name": "Next", "type": "Trigger"},
                       {"name": "Back", "type": "Trigger"}, {"name": "Hold", "type": "Bool"}],
        "clips": [{"name": "Loop", "length": 1, "loop": true}],
        "layers": [{"states": [{"name": "A", "clip": "Loop", "behaviours": ["AnimTest.Watcher"]},
                               {"name": "B", "clip": "Loop", "behaviours": ["AnimTest.Watcher"]},
                               {"name": "C", "clip": "Loop", "behaviours": ["AnimTest.Watcher"]}],
                    "transitions": [)" +
           transitions + "]}]}}";
}

// Builds one transition of 0.25 s that a trigger starts, with no exit time. The extra text goes in
// just before the closing brace, so it must begin with a comma, as in , "interruptionSource":
// "Source".
std::string Fade(const char* from, const char* to, const char* trigger, const std::string& extra = "") {
    return std::string(R"({"from": ")") + from + R"(", "to": ")" + to +
           R"(", "duration": 0.25, "conditions": [{"parameter": ")" + trigger + R"(", "mode": "If"}])" +
           extra + "}";
}

// Like Step, but with a count of entries to B. The state name alone cannot show a restart, because
// B entered six times still reads "B".
struct RuleStep {
    std::function<void(Animator&)> act;
    int frames;
    const char* state;
    int entriesOfB; // times B was entered so far
};
struct RuleCase {
    const char* name;
    std::string transitions;
    std::vector<RuleStep> steps;
};
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

// Sets all the triggers before a frame runs, so they are pending together and the rules for fades
// decide which one is used when.
void Trigger(Animator& a, std::initializer_list<const char*> names) {
    for (const char* n : names) a.SetTrigger(n);
}

class Rules : public AnimFixture, public ::testing::WithParamInterface<RuleCase> {};

// A 0.25 s fade lasts four frames of 1/16 s.
TEST_P(Rules, HoldWhileAFadeRunsAndWhileTimeStandsStill) {
    Animator* a = Spawn(RuleController(GetParam().transitions));
    ASSERT_TRUE(a) << tw.log().Text();
    int i = 0;
    for (const RuleStep& s : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(i++));
        s.act(*a);
        tw.Step(s.frames);
        EXPECT_EQ(a->GetCurrentStateName(), s.state);
        // A, B and C share a single Watcher, so entries to B are counted out of the common log.
        const Log& seen = tw.Find("Hero")->GetComponent<Watcher>()->seen;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "enter B@0"), s.entriesOfB);
    }
    EXPECT_EQ(tw.log().Count(LogLevel::Warning), 0) << tw.log().Text();
}

// With four frames to a fade, a transition that has to wait is taken on the fifth: that is the
// pattern of 1, 3 and 1 frames in the first case. The AnyState case that may restart itself enters
// B on frames 1, 5, 9, 13, 17 and 21, hence 6 entries in 24 frames; without that permission the
// same 24 frames give one.
INSTANTIATE_TEST_SUITE_P(
    Table, Rules,
    ::testing::Values(
        RuleCase{"AFadeTakesNoOtherTransition",
                 Fade("A", "B", "Go") + "," + Fade("B", "C", "Next"),
                 {{[](Animator& a) {
                       // Next is already set when the fade to B begins. It must be neither used
                       // nor lost while the fade runs, and it takes B to C on the first frame
                       // after it.
                       Trigger(a, {"Go", "Next"});
                   },
                   1, "B", 1},
                  {Nothing, 3, "B", 1},
                  {Nothing, 1, "C", 1}}},
        RuleCase{"TheNewStateMayCutInWhenTheFadeSaysSo",
                 Fade("A", "B", "Go", R"(, "interruptionSource": "Destination")") + "," +
                     Fade("B", "C", "Next"),
                 {{[](Animator& a) {
                       // The same triggers as in the case above, but "Destination" lets the
                       // transitions of B interrupt the fade, so C comes on the second frame
                       // instead of the fifth.
                       Trigger(a, {"Go", "Next"});
                   },
                   1, "B", 1},
                  {Nothing, 1, "C", 1}}},
        RuleCase{"TheStateLeftMayCutInWhenTheFadeSaysSo",
                 Fade("A", "B", "Go", R"(, "interruptionSource": "Source")") + "," + Fade("A", "C", "Back"),
                 {{[](Animator& a) { Trigger(a, {"Go"}); }, 1, "B", 1},
                  {[](Animator& a) { Trigger(a, {"Back"}); }, 1, "C", 1}}},
        RuleCase{"AFadeNeverCutsIntoItself",
                 Fade("A", "B", "Go", R"(, "interruptionSource": "SourceThenDestination")"),
                 {{[](Animator& a) { Trigger(a, {"Go"}); }, 1, "B", 1},
                  {[](Animator& a) { Trigger(a, {"Go"}); }, 8, "B", 1}}},
        RuleCase{
            "AnAnyStateTransitionKeepsItsStateUnlessItMayRestartIt",
            R"({"from": "AnyState", "to": "B", "duration": 0.25, "conditions": [{"parameter": "Hold", "mode": "If"}]})",
            {{[](Animator& a) { a.SetBool("Hold", true); }, 24, "B", 1}}},
        RuleCase{"AnAnyStateTransitionToItselfRestartsOnlyOnceEachFadeIsOver",
                 R"({"from": "AnyState", "to": "B", "duration": 0.25, "canTransitionToSelf": true,
                     "conditions": [{"parameter": "Hold", "mode": "If"}]})",
                 {{[](Animator& a) { a.SetBool("Hold", true); }, 24, "B", 6}}},
        RuleCase{"AZeroStepKeepsTheTriggerForLater",
                 Fade("A", "B", "Go"),
                 {{Nothing, 1, "A", 0},
                  {[](Animator& a) {
                       // No time passes in these ten frames, so the trigger may be neither acted
                       // on nor consumed; the last step of the case finds it still set.
                       Time::SetTimeScale(0);
                       Trigger(a, {"Go"});
                   },
                   10, "A", 0},
                  {[](Animator& a) {
                       Time::SetTimeScale(1);
                       // The game clock runs again, but the animator's own speed now makes its
                       // step zero. Both ways of standing still must keep the trigger.
                       a.speed = 0;
                   },
                   10, "A", 0},
                  {[](Animator& a) { a.speed = 1; }, 1, "B", 1}}},
        RuleCase{"PlayActsAtOnceWhateverFades",
                 Fade("A", "B", "Go"),
                 {{[](Animator& a) { Trigger(a, {"Go"}); }, 1, "B", 1},
                  {[](Animator& a) { a.Play("C"); }, 0, "C", 1}}},
        RuleCase{"ACrossFadeTakesNoTransitionUntilItIsOver",
                 Fade("B", "C", "Next"),
                 {{[](Animator& a) {
                       // A fade started from code obeys the same rule as one from a transition:
                       // the trigger set right after it waits for the four frames to pass and is
                       // used on the fifth.
                       a.CrossFade("B", 0.25f);
                       Trigger(a, {"Next"});
                   },
                   4, "B", 1},
                  {Nothing, 1, "C", 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The table above checks the state's name while time stands still; this one checks that behaviours
// hear nothing and that no fade has begun.
TEST_F(AnimFixture, AZeroStepRunsNoStateCallbacks) {
    Animator* a = Spawn(RuleController(Fade("A", "B", "Go")));
    ASSERT_TRUE(a) << tw.log().Text();
    // One normal frame gets the entry to A out of the way, so that after the clear any line in the
    // log must come from the frames with no time.
    tw.Step();
    Watcher& w = *tw.Find("Hero")->GetComponent<Watcher>();
    w.seen.clear();
    Time::SetTimeScale(0);
    a->SetTrigger("Go");
    tw.Step(4);
    // The message is evaluated only if the check fails, and then the log holds an entry, so
    // front() has something to return.
    EXPECT_TRUE(w.seen.empty()) << w.seen.front();
    EXPECT_FALSE(a->IsInTransition());
}

struct EventCase {
    const char* name;
    bool loop;
    float stateSpeed;
    float animatorSpeed;
    float timeScale;
    int frames;
    // A single large step has to fire every event in its range, several loops included, where 1/16
    // s frames pass at most one event time or loop end at once.
    float advance;   // one Advance() of this many seconds instead of frames, when above 0
    double clipTime; // where the play head ends, in clip seconds (negative: played backwards)
};
void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.name;
}

// The events are listed out of time order on purpose: 0.5, 0, 1, 0.25. Each argument is the
// event's rank in time, so marks that read 0, 1, 2, 3 prove the animator goes by time and not by
// listing.
std::string EventController(bool loop, float stateSpeed) {
    return std::string(R"({"type": "AnimatorController", "fields": {
        "clips": [{"name": "Beat", "length": 1, "loop": )") +
           (loop ? "true" : "false") + R"(, "events": [
            {"time": 0.5, "function": "Mark", "argument": 2}, {"time": 0, "function": "Mark", "argument": 0},
            {"time": 1, "function": "Mark", "argument": 3}, {"time": 0.25, "function": "Mark", "argument": 1}]}],
        "layers": [{"states": [{"name": "Beat", "clip": "Beat", "speed": )" +
           std::to_string(stateSpeed) + "}]}]}}";
}

// Every event time passed, once per pass, in play order; a pass's end comes before the next start.
std::vector<int> ExpectedMarks(bool loop, double head) {
    const double times[] = {0, 0.25, 0.5, 1};
    std::vector<int> out;
    if (head > 0) {
        // The first pass always runs; further ones need a looping clip. A one-shot clip at 4 s
        // therefore still gives four marks.
        for (int k = 0; k == 0 || (loop && k <= head); ++k)
            for (int i = 0; i < 4; ++i)
                if (k + times[i] <= head) out.push_back(i);
    } else if (head < 0) {
        // Rounding down reaches the pass the head stopped in: -1.5 gives -2, whose events at 1 and
        // 0.5 lie at -1 and -1.5 and still count.
        for (int k = 0; k >= std::floor(head); --k)
            for (int i = 3; i >= 0; --i)
                if (k + times[i] <= 0 && k + times[i] >= head) out.push_back(i);
    }
    return out;
}

class Events : public AnimFixture, public ::testing::WithParamInterface<EventCase> {};

TEST_P(Events, FireOncePerPassAtTheirTimes) {
    const EventCase& c = GetParam();
    Animator* a = Spawn(EventController(c.loop, c.stateSpeed));
    ASSERT_TRUE(a) << tw.log().Text();
    a->speed = c.animatorSpeed;
    Time::SetTimeScale(c.timeScale);
    if (c.advance > 0)
        a->Advance(c.advance);
    else
        tw.Step(c.frames);
    std::vector<int> expected = ExpectedMarks(c.loop, c.clipTime);
    EXPECT_EQ(tw.Find("Hero")->GetComponent<Receiver>()->marks, expected);
    EXPECT_EQ(tw.Find("Hero")->GetComponent<Echo>()->marks, expected)
        << "every component with the operation hears it";
    // The clip is one second long, so normalized time equals clip seconds, and it keeps counting
    // across loops: 2.5, not 0.5. One-shot and backwards cases are left out.
    if (c.loop && c.clipTime >= 0) {
        EXPECT_NEAR(a->GetNormalizedTime(), c.clipTime, 1e-4);
    }
}

// clipTime is frames / 16 times the three speeds, or the length of the single advance: 100 frames
// at time scale 0.3 give 6.25 * 0.3 = 1.875. That head is well away from any event time, so the
// rounding of 0.3f cannot add or drop a mark.
INSTANTIATE_TEST_SUITE_P(Table, Events,
                         ::testing::Values(EventCase{"Looping", true, 1, 1, 1, 40, 0, 2.5},
                                           EventCase{"AnimatorSpeedTwo", true, 1, 2, 1, 40, 0, 5.0},
                                           EventCase{"StateSpeedTwo", true, 2, 1, 1, 40, 0, 5.0},
                                           EventCase{"TimeScaleSlow", true, 1, 1, 0.3f, 100, 0, 1.875},
                                           EventCase{"TimeScaleZero", true, 1, 1, 0, 50, 0, 0},
                                           EventCase{"OneStepOverSeveralLoops", true, 1, 1, 1, 0, 3.25f,
                                                     3.25},
                                           EventCase{"OneShotClipFiresEachOnce", false, 1, 1, 1, 64, 0, 4},
                                           EventCase{"PlayedBackwards", true, -1, 1, 1, 24, 0, -1.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimFixture, EventArgumentsFitTheOperation) {
    Animator* a = Spawn(R"({"type": "AnimatorController", "fields": {
        "clips": [{"name": "C", "length": 1, "events": [
            {"time": 0.1, "function": "Ping", "argument": "ignored"},
            {"time": 0.2, "function": "Mark"},
            {"time": 0.3, "function": "Mark", "argument": "seven"},
            {"time": 0.35, "function": "Pair", "argument": 1},
            {"time": 0.4, "function": "Nobody"}]}],
        "layers": [{"states": [{"name": "S", "clip": "C"}]}]}})");
    ASSERT_TRUE(a) << tw.log().Text();
    // Eight frames are 0.5 s, past the last event at 0.4.
    tw.Step(8);
    auto* r = tw.Find("Hero")->GetComponent<Receiver>();
    EXPECT_EQ(r->pings, 1) << "an operation without an argument ignores the event's";
    EXPECT_EQ(r->marks, (std::vector<int>{0})) << "a missing int argument passes 0";
    // Receiver and Echo both have Mark, yet the wrong argument is expected to be reported once.
    // The call is dropped as well, since marks holds nothing but the 0 from the event without an
    // argument.
    EXPECT_EQ(tw.log().Count("passes a string but"), 1) << tw.log().Text();
    EXPECT_EQ(tw.log().Count("'Pair' of clip 'C' passes one argument but AnimTest.Receiver.Pair takes 2"), 1)
        << tw.log().Text();
    EXPECT_EQ(tw.log().Count("'Nobody' of clip 'C' has no receiver"), 1) << tw.log().Text();
}

// The hand's curves have slopes equal to their rise per second, so Wave is a set of straight lines
// and the expected values can be read off: at 0.5 s position 1, rotation 45 and scale 2. Raised
// animates the height alone, as a constant 4.
const char* kWave = R"({"type": "AnimatorController", "fields": {
    "parameters": [{"name": "Go", "type": "Trigger"}],
    "clips": [
        {"name": "Wave", "length": 1, "loop": true, "curves": [
            {"path": "Rig/Hand", "property": "localPosition.y", "curve": {"keys": [[0, 0, 2, 2], [1, 2, 2, 2]]}},
            {"path": "Rig/Hand", "property": "localRotation.y", "curve": {"keys": [[0, 0, 90, 90], [1, 90, 90, 90]]}},
            {"path": "Rig/Hand", "property": "localScale.x", "curve": {"keys": [[0, 1, 2, 2], [1, 3, 2, 2]]}},
            {"path": "Rig/Light", "property": "active", "curve": {"keys": [[0, 1, -2, -2], [0.5, 0, -2, -2], [1, 0]]}}]},
        {"name": "Raised", "length": 1, "loop": true, "curves": [
            {"path": "Rig/Hand", "property": "localPosition.y", "curve": {"keys": [[0, 4]]}}]}],
    "layers": [{"states": [{"name": "Wave", "clip": "Wave"}, {"name": "Raised", "clip": "Raised"}],
        "transitions": [{"from": "Wave", "to": "Raised", "duration": 0.25,
            "conditions": [{"parameter": "Go", "mode": "If"}]}]}]}})";

TEST_F(AnimFixture, CurvesMoveChildrenAndFadeOnATransition) {
    Animator* a = Spawn(kWave);
    ASSERT_TRUE(a) << tw.log().Text();
    Transform& hand = Child("Rig/Hand");
    tw.Step(2); // 0.125 s
    EXPECT_TRUE(Child("Rig/Light").gameObject().activeSelf());
    tw.Step(6); // 0.5 s
    EXPECT_NEAR(hand.localPosition().y, 1, 1e-4);
    EXPECT_NEAR(hand.localPosition().x, 0.3f, 1e-6) << "what no curve animates stays";
    EXPECT_NEAR(hand.localEulerAngles().y, 45, 1e-3);
    EXPECT_NEAR(hand.localScale().x, 2, 1e-4);
    EXPECT_NEAR(hand.localScale().y, 1, 1e-6);
    tw.Step(4); // 0.75 s
    EXPECT_FALSE(Child("Rig/Light").gameObject().activeSelf());
    EXPECT_NEAR(hand.localPosition().y, 1.5f, 1e-4);

    a->SetTrigger("Go");
    tw.Step(2); // 0.125 s into a 0.25 s fade from 1.5 toward 4
    EXPECT_TRUE(a->IsInState("Raised"));
    EXPECT_TRUE(a->IsInTransition());
    // Halfway between 1.5 and 4. The pose being left is held where the fade began: had Wave played
    // on to 1.75 in these two frames, the blend would be 2.875.
    EXPECT_NEAR(hand.localPosition().y, 2.75f, 1e-3);
    tw.Step(2);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_NEAR(hand.localPosition().y, 4, 1e-5);
}

// A fade: the curve runs the object's group opacity; a path without a group is told once.
TEST_F(AnimFixture, AnAlphaCurveFadesTheObjectsGroup) {
    Animator* a = Spawn(R"({"type": "AnimatorController", "fields": {"clips": [
        {"name": "FadeIn", "length": 1, "curves": [
            {"path": "", "property": "alpha", "curve": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}},
            {"path": "Rig/Light", "property": "alpha", "curve": {"keys": [[0, 0]]}}]}],
        "layers": [{"states": [{"name": "FadeIn", "clip": "FadeIn"}]}]}})",
                        R"({"type": "CanvasGroup", "fields": {"alpha": 0.3}},)");
    ASSERT_TRUE(a) << tw.log().Text();
    const CanvasGroup* group = tw.Find("Hero")->GetComponent<CanvasGroup>();
    tw.Step(4); // 0.25 s
    EXPECT_NEAR(group->alpha(), 0.25f, 1e-4);
    tw.Step(20);
    EXPECT_EQ(group->alpha(), 1) << "held at the clip's end";
    EXPECT_EQ(tw.log().Count("has no CanvasGroup"), 1) << tw.log().Text();
}

// A typo in a child's name animates nothing: said once, however often the animator binds again,
// and the curves whose child is there still play.
TEST_F(AnimFixture, ACurveWhoseChildIsNotThereWarnsOnceAndTheRestPlay) {
    Animator* a = Spawn(R"({"type": "AnimatorController", "fields": {"clips": [
        {"name": "Lift", "length": 1, "curves": [
            {"path": "Rig/Hnad", "property": "localPosition.y", "curve": {"keys": [[0, 5], [1, 5]]}},
            {"path": "Rig/Hand", "property": "localPosition.y", "curve": {"keys": [[0, 2], [1, 2]]}}]}],
        "layers": [{"states": [{"name": "Lift", "clip": "Lift"}]}]}})");
    ASSERT_TRUE(a) << tw.log().Text();
    tw.Step(3);
    a->Rebind();
    tw.Step(3);
    EXPECT_NEAR(Child("Rig/Hand").localPosition().y, 2, 1e-5);
    EXPECT_EQ(tw.log().Count("The object 'Hero' has no child 'Rig/Hnad' for 'Anim/Test' to animate"), 1)
        << tw.log().Text();
}

TEST_F(AnimFixture, DisabledAnimatorLeavesThePoseAndRestartsWhenEnabled) {
    Animator* a = Spawn(kWave);
    ASSERT_TRUE(a) << tw.log().Text();
    tw.Step(4);
    // Four frames have brought the hand to 0.5; that pose must stay while the animator is off.
    a->SetEnabled(false);
    float y = Child("Rig/Hand").localPosition().y;
    tw.Step(4);
    EXPECT_EQ(Child("Rig/Hand").localPosition().y, y);
    a->SetEnabled(true);
    EXPECT_NEAR(a->GetNormalizedTime(), 0, 1e-6) << "enabling again starts the default state over";
    tw.Step(1);
    EXPECT_NEAR(Child("Rig/Hand").localPosition().y, 0.125f, 1e-4);

    // The same disabling again with the other policy. By now four frames have passed since the
    // restart, so the time to be kept is 0.25 and cannot be mistaken for a restart at 0.
    a->keepStateOnDisable = true;
    tw.Step(3);
    const float at = a->GetNormalizedTime();
    a->SetEnabled(false);
    a->SetTrigger("Go");
    a->SetEnabled(true);
    EXPECT_NEAR(a->GetNormalizedTime(), at, 1e-6) << "with keepStateOnDisable it goes on where it was";
    tw.Step();
    EXPECT_TRUE(a->IsInState("Raised")) << "a parameter set while it was disabled is kept";
}

// Low sets the height to 0 and High sets it to 2, so a weight of 0.5 gives 1 and a weight of 1
// gives 2. The depth of 5 is animated by the lower layer alone and must come through unblended.
TEST_F(AnimFixture, UpperLayersBlendByWeight) {
    Animator* a = Spawn(R"({"type": "AnimatorController", "fields": {
        "clips": [
            {"name": "Low", "length": 1, "loop": true, "curves": [
                {"path": "Rig/Hand", "property": "localPosition.y", "curve": [[0, 0]]},
                {"path": "Rig/Hand", "property": "localPosition.z", "curve": [[0, 5]]}]},
            {"name": "High", "length": 1, "loop": true, "curves": [
                {"path": "Rig/Hand", "property": "localPosition.y", "curve": [[0, 2]]}]}],
        "layers": [{"name": "Base", "states": [{"name": "Low", "clip": "Low"}]},
                   {"name": "Arms", "weight": 0.5, "states": [{"name": "High", "clip": "High"}]}]}})");
    ASSERT_TRUE(a) << tw.log().Text();
    EXPECT_EQ(a->GetLayerIndex("Arms"), 1);
    tw.Step();
    EXPECT_NEAR(Child("Rig/Hand").localPosition().y, 1, 1e-5);
    EXPECT_NEAR(Child("Rig/Hand").localPosition().z, 5, 1e-5) << "a layer leaves what it does not animate";
    a->SetLayerWeight(1, 1);
    tw.Step();
    EXPECT_NEAR(Child("Rig/Hand").localPosition().y, 2, 1e-5);
    EXPECT_EQ(a->GetCurrentStateName(1), "High");
}

TEST_F(AnimFixture, UnscaledTimeRunsWhileGameTimeStandsStill) {
    Animator* a = Spawn(kWave);
    ASSERT_TRUE(a) << tw.log().Text();
    a->updateMode = AnimatorUpdateMode::UnscaledTime;
    Time::SetTimeScale(0);
    tw.Step(8);
    // Eight frames are half of the one-second clip, though the game clock did not move.
    EXPECT_NEAR(a->GetNormalizedTime(), 0.5f, 1e-5);
}

// Play takes effect at once, so no frame is needed between the cases. Fall shows the state without
// a clip: length 0 and an empty clip list, not an error.
TEST_F(AnimFixture, ClipLengthOfTheCurrentState) {
    Animator* a = Spawn(kHero);
    ASSERT_TRUE(a) << tw.log().Text();
    struct Case {
        const char* state;
        float length;
        const char* clip;
    } cases[] = {{"Idle", 1, "Idle"}, {"Jump", 0.5f, "Leap"}, {"Spin", 2, "Spin"}, {"Fall", 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        a->Play(c.state);
        EXPECT_FLOAT_EQ(a->GetCurrentClipLength(0), c.length);
        auto info = a->GetCurrentAnimatorClipInfo(0);
        ASSERT_EQ(info.size(), c.clip ? 1u : 0u);
        if (c.clip) {
            EXPECT_EQ(info[0].clip->name, c.clip) << "an asset clip is named after its file";
        }
        EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, c.length);
    }
}

TEST_F(AnimFixture, BehavioursHearEnterAndExitInOrder) {
    Animator* a = Spawn(kHero);
    ASSERT_TRUE(a) << tw.log().Text();
    tw.Step();
    auto watchers = tw.Find("Hero")->GetComponents<Watcher>();
    ASSERT_EQ(watchers.size(), 1u) << "the animator adds one behaviour of each listed type";
    Watcher& w = *watchers[0];
    EXPECT_EQ(w.seen, (Log{"enter Idle@0"}));
    a->SetTrigger("Jump");
    // Jump is entered on the first of these frames and reaches its exit time on the eighth, so one
    // call covers a round trip. Each exit must come before the entry that follows it.
    tw.Step(8);
    EXPECT_EQ(w.seen, (Log{"enter Idle@0", "exit Idle@0", "enter Jump@0", "exit Jump@0", "enter Idle@0"}));
    w.seen.clear();
    // Run lists no behaviour, so the log gets the exit from Idle and no entry.
    a->SetFloat("Speed", 1);
    tw.Step();
    EXPECT_EQ(w.seen, (Log{"exit Idle@0"})) << "a state that lists no behaviour tells nobody";
}

TEST_F(AnimFixture, ABehaviourAlreadyOnTheObjectIsUsed) {
    // The scene already holds a Watcher, so the animator must use that one rather than add a
    // second. The trailing comma is needed by Spawn.
    Animator* a = Spawn(kHero, R"({"type": "AnimTest.Watcher"},)");
    ASSERT_TRUE(a) << tw.log().Text();
    tw.Step();
    auto watchers = tw.Find("Hero")->GetComponents<Watcher>();
    ASSERT_EQ(watchers.size(), 1u);
    EXPECT_EQ(watchers[0]->seen, (Log{"enter Idle@0"}));
}

TEST_F(AnimFixture, UnknownNamesWarnOncePerName) {
    Animator* a = Spawn(kHero);
    ASSERT_TRUE(a) << tw.log().Text();
    struct Case {
        std::function<void()> call;
        const char* warning;
    } cases[] = {
        {[&] { a->SetTrigger("Jupm"); }, "no animator parameter 'Jupm'"},
        {[&] { a->SetBool("Flying", true); }, "no animator parameter 'Flying'"},
        {[&] { (void)a->GetFloat("Height"); }, "no animator parameter 'Height'"},
        {[&] { a->SetInteger("Speed", 1); }, "'Speed' of 'Anim/Test' is Float, not Int"},
        {[&] { a->Play("Swim"); }, "no state 'Swim'"},
        {[&] { (void)a->GetCurrentStateName(3); }, "has no layer 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        // Repeating the call checks that a wrong name used on every frame does not flood the log.
        for (int i = 0; i < 3; ++i) c.call();
        tw.Step();
        EXPECT_EQ(tw.log().Count(c.warning), 1) << tw.log().Text();
    }
    // The step after each call would have shown a change: if SetInteger had written 1 into Speed
    // despite the wrong type, Idle would have gone to Run.
    EXPECT_EQ(a->GetCurrentStateName(), "Idle") << "nothing was changed by a wrong name";
}

// Each call moves the value part of the way from where it is toward 3, with a damping time of 2 s
// and a step of 1/30 s, so 60 calls make up two seconds. It must rise every time and never reach
// the target. No frames run, so the transition on Speed plays no part.
TEST_F(AnimFixture, DampedFloatEasesTowardItsTarget) {
    Animator* a = Spawn(kHero);
    ASSERT_TRUE(a) << tw.log().Text();
    float previous = 0;
    for (int i = 0; i < 60; ++i) {
        a->SetFloat("Speed", 3, 2, 1.0f / 30);
        float v = a->GetFloat("Speed");
        EXPECT_GT(v, previous);
        EXPECT_LT(v, 3);
        previous = v;
    }
    EXPECT_GT(previous, 1.5f) << "two seconds of a two-second damping get well over halfway";
}

TEST_F(AnimFixture, ControllerMadeInCode) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Nod";
    clip->loop = true;
    // A rise of 4 over 2 s; after eight frames, 0.5 s, the height of the line is 1. The empty path
    // animates the animator's own object.
    clip->curves.push_back({"", "localPosition.z", AnimationCurve::Linear(0, 0, 2, 4), {}});
    auto c = std::make_shared<AnimatorController>();
    c->clips.push_back(clip);
    // The values are given by position, so they depend on the order of members in these types. The
    // state finds its clip by name, "Nod", as it does in JSON.
    c->layers.push_back({"Base", 1, "", {{"Nod", "Nod", 1, "", {}}}, {}});
    GameObject* go = GameObject::Create("Nodder");
    auto* a = go->AddComponent<Animator>();
    a->controller = c;
    tw.Step(8);
    EXPECT_FLOAT_EQ(a->GetCurrentClipLength(), 2) << "the length comes from the last key";
    EXPECT_NEAR(go->transform().localPosition().z, 1, 1e-4);
}

} // namespace
