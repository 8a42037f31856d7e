/*
 * Checks what a stage event does when it fires: ending the level, switching objects, driving
 * animators, stopping or dropping the player, slow motion, cut scenes, sounds and haptics. Each
 * test assembles its level as JSON from the small string helpers, builds and starts it, then fires
 * the event directly, through a trigger volume or from a timeline. Results are read back from the
 * objects and from the recorded sounds, pulses, HUD calls and log lines. Switches such as
 * withPlayer have to be set before Build, and objects are looked up by name, so names within a
 * level must differ.
 */
#include "tests/game/player/PlayerFixture.h"

#include <algorithm>
#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/core/Time.h"
#include "game/camera/CamShake.h"
#include "game/camera/CamSlowMotionDelay.h"
#include "game/camera/CameraFollow.h"
#include "game/level/ActivateObject.h"
#include "game/level/CutSceneScript.h"
#include "game/level/DeactivateMe.h"
#include "game/level/EventingScript.h"
#include "game/level/LevelManagerSimple.h"
#include "game/level/SceneLoadTrigger.h"
#include "game/level/TimeLineEvents.h"
#include "game/level/Vibrate.h"
#include "game/player/ZunoPlayerController.h"
#include "game/scenery/FogFollowScript.h"
#include "game/ui/UIManager.h"

namespace game::test {
namespace {

using engine::GameObject;
using Sounds = std::vector<int>;

// Both transitions leave Closed and none leads back, so the state a door ends in tells which
// trigger reached it: Open gives Opened, anim gives Animated.
const char* kDoorAnim = R"({"type": "AnimatorController", "fields": {"parameters": [
    {"name": "Open", "type": "Trigger"}, {"name": "anim", "type": "Trigger"}],
  "layers": [{"states": [{"name": "Closed"}, {"name": "Opened"}, {"name": "Animated"}], "transitions": [
    {"from": "Closed", "to": "Opened", "conditions": [{"parameter": "Open", "mode": "If"}]},
    {"from": "Closed", "to": "Animated", "conditions": [{"parameter": "anim", "mode": "If"}]}]}]}})";

// An object carrying an event with the given Eventing members and further components.
std::string Event(const std::string& name, const std::string& eventing, const std::string& more = "") {
    // The name doubles as the id, so the same word works for Obj and Fire in the test and for
    // "#name" references in the JSON. The eventing text goes between braces that are already there
    // and must come without its own. Components in more land on the same object, after the
    // EventingScript, and the comma is added only when there are some.
    return R"({"id": ")" + name + R"(", "name": ")" + name +
           R"(", "components": [{"type": "EventingScript", "fields": {"eventing": {)" + eventing + "}}}" +
           (more.empty() ? "" : ", " + more) + "]}";
}

// The object carries the animator itself, so a reference to it can fill an animator field.
std::string Door(const std::string& name) {
    return R"({"id": ")" + name + R"(", "name": ")" + name +
           R"(", "components": [{"type": "Animator", "fields": {"controller": {"asset": "Anim/Door"}}}]})";
}

// This is a bare component and not an object: it has to be handed to Event or Volume as a further
// component.
std::string Sound(int id) {
    return R"({"type": "PlaySound", "fields": {"soundInd": )" + std::to_string(id) + "}}";
}

// playOnAwake is off, so the director plays only if something in the test starts it.
const char* kDirector =
    R"({"id": "director", "name": "Director", "components": [{"type": "TimelinePlayer", "fields": {"timeline": {"asset": "Cut/Intro"}, "playOnAwake": false}}]})";

// The player's level of one stage, with the doors and cut scenes the events act on.
struct StageEvents : PlayerFixture {
    // The assets are written on construction, before any test can build a level that refers to
    // them.
    StageEvents() {
        tw.WriteContent("Assets/Anim/Door.json", kDoorAnim);
        tw.WriteContent("Assets/Cut/Intro.json", R"({"type": "TimelineAsset", "fields": {"length": 2}})");
    }

    EventingScript* Script(std::string_view name) { return Obj(name)->GetComponent<EventingScript>(); }
    // Runs the record at once, without a collision or a step. The name must belong to an object
    // with an EventingScript, since neither lookup is checked.
    void Fire(std::string_view name) { Script(name)->ExecuteEvents(); }
    bool Shown(std::string_view name) { return Obj(name)->activeSelf(); }
};

// flags holds the members of the first event; succeeds says which end is expected to win.
struct EndCase {
    const char* name;
    const char* flags;
    bool succeeds;
};
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class StageEventEnds : public StageEvents, public ::testing::WithParamInterface<EndCase> {};

// The stage's own end event fails the level and plays sound 77: once an endStage event has
// finished the level, only its sound may come through.
TEST_P(StageEventEnds, EndTheLevelOnceAndSucceedingWins) {
    const EndCase& c = GetParam();
    // Four events share the level: the one under test, one plain success, one plain failure, and
    // the stage's own end event, which is passed by reference as the last argument of Build.
    Build(Event("First", c.flags) + "," + Event("Success", R"("endStage": true)") + "," +
              Event("Failure", R"("endStageAI": true)") + "," +
              Event("StageEnd", R"("endStageAI": true)", Sound(77)),
          "", R"({"ref": "#StageEnd"})");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Player());
    // The counts below start from the event, not from the level start.
    tw.log().Clear();

    Fire("First");
    EXPECT_TRUE(GameManager::levelFinished);
    EXPECT_TRUE(Player()->stopCharacter) << "both end poses stop the character";
    if (c.succeeds) {
        EXPECT_EQ(Count("GameOver(1)"), 0);
        // The two steps lie on either side of the 0.25 s wait: 0.2 s is too early, 0.3 s is past
        // it.
        tw.StepSeconds(0.2);
        EXPECT_EQ(Logged("geldimmm"), 0) << "the completed flow waits 0.25 s";
        EXPECT_EQ(Count("LevelCompleted"), 0);
        tw.StepSeconds(0.1);
        EXPECT_EQ(Logged("geldimmm"), 1);
        EXPECT_EQ(Count("LevelCompleted"), 1);
        EXPECT_TRUE(PlayerAnimator().IsInState("OnWin"));
    } else {
        EXPECT_EQ(Logged("geldissssss"), 1);
        EXPECT_EQ(Count("GameOver(1)"), 1);
        // The pose is asked for during the event, but the animator changes state in its next
        // update, hence one step. The success branch has already stepped.
        tw.Step();
        EXPECT_TRUE(PlayerAnimator().IsInState("OnLose"));
    }
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1) << "the end pose's slow motion leaves the clock alone";

    // The level is finished now, so none of the three may end it again, not even with the opposite
    // result. Half a second gives a second completed flow time to show itself if one had been
    // started.
    for (const char* again : {"Success", "Failure", "First"}) Fire(again);
    tw.StepSeconds(0.5);
    EXPECT_EQ(Logged("geldissssss"), c.succeeds ? 0 : 1);
    EXPECT_EQ(Logged("geldimmm"), c.succeeds ? 1 : 0);
    EXPECT_EQ(Count("GameOver(1)"), c.succeeds ? 0 : 1);
    EXPECT_EQ(Count("LevelCompleted"), c.succeeds ? 1 : 0);
    // One copy gives begin and end the same vector to walk through.
    const Sounds heard = SoundIds();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), 77), c.succeeds ? 1 : 0)
        << "the stage's own end event follows a success, once";
}

// The last argument turns the row's name into the test's name, which is why these names hold
// letters only: GoogleTest accepts no spaces or dashes there.
INSTANTIATE_TEST_SUITE_P(StageEvents, StageEventEnds,
                         ::testing::Values(EndCase{"BothEnds", R"("endStage": true, "endStageAI": true)",
                                                   true},
                                           EndCase{"Success", R"("endStage": true)", true},
                                           EndCase{"Failure", R"("endStageAI": true)", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageEvents, ObjectsItSwitchesOnStayHiddenFromLevelStartUntilItFires) {
    withPlayer = false;
    // Both stands in both lists: being in activateObjects hides it from the level start, and being
    // in deactivateObjects hides it again right after the event shows it. Gone is in the second
    // list alone and so stays visible until the event fires.
    Build(
        R"({"id": "Shown", "name": "Shown"}, {"id": "Gone", "name": "Gone"}, {"id": "Both", "name": "Both"},)" +
        Event("Show", R"("activateObjects": [{"ref": "#Shown"}, {"ref": "#Both"}],
                           "deactivateObjects": [{"ref": "#Gone"}, {"ref": "#Both"}])"));
    ASSERT_TRUE(Start());
    tw.StepSeconds(1);
    EXPECT_FALSE(Shown("Shown"));
    EXPECT_FALSE(Shown("Both"));
    EXPECT_TRUE(Shown("Gone"));

    Fire("Show");
    EXPECT_TRUE(Shown("Shown"));
    EXPECT_FALSE(Shown("Gone"));
    EXPECT_FALSE(Shown("Both")) << "switching off comes after switching on";

    // The objects are put back by hand to the state before the event, so the second firing has
    // something to change.
    Obj("Shown")->SetActive(false);
    Obj("Gone")->SetActive(true);
    Fire("Show");
    EXPECT_TRUE(Shown("Shown")) << "an event acts again every time it fires";
    EXPECT_FALSE(Shown("Gone"));
}

TEST_F(StageEvents, AnimatorsGetTheirTriggersAndSpeeds) {
    withPlayer = false;
    // Each list has an entry without an animator, and the one for the triggers comes first: it
    // must be passed over without stopping the entries behind it.
    Build(
        Door("Door") + "," + Door("Lamp") + "," +
        Event(
            "Anim",
            R"("playAnimators": [{"animator": null, "animTrigger": "Open"}, {"animator": {"ref": "#Door"}, "animTrigger": "Open"}],
                           "setAnimatorSpeeds": [{"animator": {"ref": "#Lamp"}, "speed": 0}, {"animator": null, "speed": 3},
                                                 {"animator": {"ref": "#Door"}, "speed": 2.5}])"));
    ASSERT_TRUE(Start());
    auto* door = Obj("Door")->GetComponent<engine::Animator>();
    auto* lamp = Obj("Lamp")->GetComponent<engine::Animator>();
    // The steps let the animators enter their first state before the trigger arrives.
    tw.Step(3);
    EXPECT_TRUE(door->IsInState("Closed"));

    Fire("Anim");
    tw.Step();
    EXPECT_TRUE(door->IsInState("Opened"));
    EXPECT_TRUE(lamp->IsInState("Closed")) << "the trigger goes to its own animator only";
    EXPECT_FLOAT_EQ(door->speed, 2.5f);
    EXPECT_FLOAT_EQ(lamp->speed, 0);
}

// The expected outcome of one player flag: stops is read right after the event, willFail stands
// for both gameWillEnd and gameWillFail, and dies is the state once the fall has had its time.
struct PlayerCase {
    const char* name;
    const char* flags;
    bool stops;
    bool willFail;
    bool dies;
};
void PrintTo(const PlayerCase& c, std::ostream* os) {
    *os << c.name;
}

class StageEventPlayer : public StageEvents, public ::testing::WithParamInterface<PlayerCase> {};

TEST_P(StageEventPlayer, StopsOrDropsThePlayer) {
    const PlayerCase& c = GetParam();
    Build(Event("Act", c.flags));
    ASSERT_TRUE(Start());
    ZunoPlayerController* player = Player();
    ASSERT_TRUE(player);
    Fire("Act");
    EXPECT_EQ(player->stopCharacter, c.stops);
    EXPECT_EQ(player->gameWillEnd, c.willFail);
    EXPECT_EQ(player->gameWillFail, c.willFail);
    // The delay of 0.15 s falls between the two checks, at 0.1 s and 0.2 s. A longer first step
    // would miss that the player is still alive at first.
    tw.StepSeconds(0.1);
    EXPECT_FALSE(player->_death) << "a fall kills after 0.15 s";
    tw.StepSeconds(0.1);
    EXPECT_EQ(player->_death, c.dies);
    EXPECT_EQ(Count("GameOver(1)"), c.dies ? 1 : 0);
    EXPECT_EQ(GameManager::levelFinished, c.dies);
}

INSTANTIATE_TEST_SUITE_P(StageEvents, StageEventPlayer,
                         ::testing::Values(PlayerCase{"Stop", R"("stopPlayer": true)", true, false, false},
                                           PlayerCase{"Fall", R"("fallPlayer": true)", false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// sounds lists what a single firing plays. The time scale starts at 0.5, a value no effect sets,
// so it tells the three outcomes apart: 0.5 untouched, 0.3 slow motion running, 1 slow motion
// ended.
struct FlagCase {
    const char* name;
    const char* flags;
    Sounds sounds;
    float timeScale;     // after the event, from 0.5 before it
    bool slowMotionRuns; // the root object's slowMotionEffect afterwards
    bool noiseAfter;     // _thereIsNoise, true before the event
};
void PrintTo(const FlagCase& c, std::ostream* os) {
    *os << c.name;
}

class StageEventFlags : public StageEvents, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(StageEventFlags, ActOnEveryFiring) {
    const FlagCase& c = GetParam();
    withPlayer = false;
    Build(Event("Flags", c.flags));
    GameManager* gm = Start();
    ASSERT_TRUE(gm);
    // Noise and time scale are set anew for each firing, because the first may have changed them.
    // The sounds are not cleared, so the expected list grows: after two firings of {11, 65} it is
    // 11, 65, 11, 65.
    for (int firing = 1; firing <= 2; ++firing) {
        SCOPED_TRACE(firing);
        gm->_thereIsNoise = true;
        engine::Time::SetTimeScale(0.5f);
        Fire("Flags");
        EXPECT_EQ(gm->_thereIsNoise, c.noiseAfter);
        Sounds sounds;
        for (int i = 0; i < firing; ++i) sounds.insert(sounds.end(), c.sounds.begin(), c.sounds.end());
        EXPECT_EQ(SoundIds(), sounds);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.timeScale);
        EXPECT_EQ(Root()->slowMotionEffect, c.slowMotionRuns);
    }
    EXPECT_FALSE(GameManager::levelFinished);
    EXPECT_TRUE(Hud()->calls.empty());
}

// A slow motion of 0 or below counts as none. When a record both starts and ends it, the start
// still plays its sounds but the end comes last, so the scale is 1 and nothing is left running.
INSTANTIATE_TEST_SUITE_P(
    StageEvents, StageEventFlags,
    ::testing::Values(
        FlagCase{"Nothing", "", {}, 0.5f, false, true},
        FlagCase{"NoSlowMotion", R"("slowMotionEffect": 0)", {}, 0.5f, false, true},
        FlagCase{"NegativeSlowMotion", R"("slowMotionEffect": -1)", {}, 0.5f, false, true},
        FlagCase{"HalfASecondOfSlowMotion", R"("slowMotionEffect": 0.5)", {11, 65}, 0.3f, true, true},
        FlagCase{"EndSlowMotion", R"("endSlowMotionEffect": true)", {}, 1, false, true},
        FlagCase{"SlowMotionThenItsEnd",
                 R"("endSlowMotionEffect": true, "slowMotionEffect": 2)",
                 {11, 65},
                 1,
                 false,
                 true},
        FlagCase{"Quiet", R"("thereInNoiseFalse": true)", {}, 0.5f, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageEvents, SiblingEffectsFollowTheRecord) {
    withPlayer = false;
    Build(
        std::string(kDirector) + "," +
        Event(
            "Effects", R"("slowMotionEffect": 0.5)",
            R"({"type": "CutSceneScript", "fields": {"cutScene": {"ref": "#director"}, "camSetup": {"camDamp": 7}}},
                   {"type": "PlaySound", "fields": {"soundInd": 42}},
                   {"type": "Vibrate", "fields": {"myHapticType": "Failure"}},
                   {"type": "ShakeCamera", "fields": {"myValue": 0.3}})"));
    ASSERT_TRUE(Start());
    auto* director = Obj("Director")->GetComponent<engine::TimelinePlayer>();
    CamShake* shake = engine::FindObjectOfType<CamShake>();
    // A curve with a single key has the same value at all times, here 1 and 2, so the offset can
    // be worked out: 0.3 times 1 is 0.3 and 0.3 times 2 is 0.6.
    shake->camShakeX.AddKey(0, 1);
    shake->camShakeY.AddKey(0, 2);
    Fire("Effects");
    EXPECT_EQ(SoundIds(), (Sounds{11, 65, 42})) << "the record's sounds come before the sibling's";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.3f) << "the record's slow motion";
    EXPECT_FLOAT_EQ(shake->_time, 0.3f) << "the sibling's shake sets its length";
    EXPECT_EQ(shake->transform().localPosition(), engine::Vector3(0.3f, 0.6f, 0))
        << "the camera shakes at once, by the curves times the value";
    EXPECT_EQ(Pulses(), std::vector<std::string>{"kind 3"}) << "failure";
    tw.StepSeconds(0.05); // 0.015 s of game time in the slow motion
    EXPECT_NE(shake->transform().localPosition(), engine::Vector3::zero()) << "still shaking";
    // Together 0.65 s have passed, at least 0.195 s of game time at a scale of 0.3, well beyond
    // the 0.09 s the shake lasts.
    tw.StepSeconds(0.6);
    EXPECT_EQ(shake->transform().localPosition(), engine::Vector3::zero())
        << "0.3 squared seconds later it is still";
    // The sibling CutSceneScript started the director, whose timeline of 2 s is not over yet.
    EXPECT_TRUE(director->isPlaying());
}

// before is the state set ahead of the event. It differs from after in both rows, so a hook that
// did nothing would be noticed.
struct CutCase {
    const char* name;
    bool exit;
    bool changesCamera;
    GameType::GameState before, after;
};
void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.name;
}

class StageEventCutScenes : public StageEvents, public ::testing::WithParamInterface<CutCase> {};

TEST_P(StageEventCutScenes, EnterTakesCameraAndTimelineExitOnlyThePlayer) {
    const CutCase& c = GetParam();
    // The eventing record is empty, so whatever happens comes from the CutSceneScript beside it.
    Build(
        std::string(kDirector) + "," +
        Event(
            "Cut", "",
            R"({"type": "CutSceneScript", "fields": {"cutScene": {"ref": "#director"}, "camSetup": {"camDamp": 7, "camRotationX": 40},
                    "exitCutScene": )" +
                std::string(c.exit ? "true" : "false") + "}}"));
    GameManager* gm = Start();
    ASSERT_TRUE(gm);
    auto* director = Obj("Director")->GetComponent<engine::TimelinePlayer>();
    ASSERT_NEAR(CameraPitch(), 15, 1e-3f) << "the stage's camera";
    gm->SetGameState(c.before);

    // Leaving a cut scene touches neither camera nor timeline, though the component names both:
    // the pitch stays at the stage's 15 and the director does not play. Only the game state goes
    // back to GAME.
    Fire("Cut");
    tw.Step();
    EXPECT_NEAR(CameraPitch(), c.changesCamera ? 40 : 15, 1e-3f) << "the cut scene's camera";
    EXPECT_EQ(director->isPlaying(), c.changesCamera);
    EXPECT_EQ(gm->GameState(), c.after) << "the player's cut-scene hook sets the state";
}

INSTANTIATE_TEST_SUITE_P(
    StageEvents, StageEventCutScenes,
    ::testing::Values(CutCase{"Enter", false, true, GameType::GameState::GAME, GameType::GameState::PREPARE},
                      CutCase{"Exit", true, false, GameType::GameState::PREPARE, GameType::GameState::GAME}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageEvents, PlaySoundIsSilentForZeroAndFindsTheSoundPlayerItself) {
    withPlayer = false;
    // Loose sits in the scene, outside every stage, so the level start hands it nothing.
    Build(Event("Silent", "", Sound(0)) + "," + Event("Loud", "", Sound(42)), Event("Loose", "", Sound(43)));
    ASSERT_TRUE(Start());
    Fire("Silent");
    EXPECT_TRUE(SoundIds().empty());
    Fire("Loud");
    Fire("Loose");
    EXPECT_EQ(SoundIds(), (Sounds{42, 43}));
}

TEST_F(StageEvents, VibratePlaysEveryKind) {
    withPlayer = false;
    Build(Event("Buzz", "", R"({"type": "Vibrate"})"), Event("Loose", "", R"({"type": "Vibrate"})"));
    ASSERT_TRUE(Start());
    // The reference follows the service's live list, so clearing the pulses in the loop empties it
    // and each kind starts from nothing.
    const auto& requests = HapticsService().requests();
    Fire("Loose");
    EXPECT_EQ(Pulses(), std::vector<std::string>{"kind 0"})
        << "a Vibrate outside the stages finds the haptics player; kind 0 is played, not taken for none";
    auto* buzz = Obj("Buzz")->GetComponent<Vibrate>();
    for (int kind = 0; kind <= 9; ++kind) {
        ClearPulses();
        buzz->myHapticType = static_cast<HapticKind>(kind);
        Fire("Buzz");
        ASSERT_EQ(requests.size(), 1u) << kind;
        EXPECT_EQ(requests[0].type, engine::HapticRequestType::Pattern);
        EXPECT_EQ(static_cast<int>(requests[0].pattern), kind);
        // Kind 9 still reaches the service as a request; it is the playing that is left out.
        // Counting requests alone would not show the difference.
        EXPECT_EQ(requests[0].played(), kind != 9) << "none plays nothing";
    }
}

// afterCall holds everything heard so far after each call, not just what that call added.
struct TimelineCase {
    const char* name;
    std::string children;
    std::vector<Sounds> afterCall; // the sounds after each of four calls
    const char* warning;           // a logged warning naming the child, or nullptr
};
void PrintTo(const TimelineCase& c, std::ostream* os) {
    *os << c.name;
}

class StageEventTimelines : public StageEvents, public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(StageEventTimelines, FireTheirChildrenInOrderOnce) {
    const TimelineCase& c = GetParam();
    withPlayer = false;
    Build(R"({"name": "Timeline", "components": [{"type": "TimeLineEvents"}], "children": [)" + c.children +
          "]}");
    // The scene is loaded directly here, and the log is checked before the sounds are cleared and
    // the calls begin.
    EXPECT_TRUE(tw.LoadScene("Level"));
    tw.Step();
    EXPECT_EQ(tw.log().Count(engine::LogLevel::Error), 0) << "a beat without an event is no error\n"
                                                          << tw.log().Text();
    if (c.warning) {
        EXPECT_TRUE(tw.log().Contains(c.warning, engine::LogLevel::Warning)) << tw.log().Text();
    }
    ClearSounds();
    auto* timeline = Obj("Timeline")->GetComponent<TimeLineEvents>();
    // Calls may go on past the last child. They must do nothing then: no wrap to the first child
    // and no repeat of the last one.
    for (size_t i = 0; i < c.afterCall.size(); ++i) {
        timeline->ExecuteNextEvent();
        EXPECT_EQ(SoundIds(), c.afterCall[i]) << "call " << i + 1;
    }
}

// A child without an event still uses up its turn: in the second row the second call adds no sound
// and the third plays 3. The level load names that child in a warning.
INSTANTIATE_TEST_SUITE_P(
    StageEvents, StageEventTimelines,
    ::testing::Values(TimelineCase{"ThreeChildren",
                                   Event("E1", "", Sound(1)) + "," + Event("E2", "", Sound(2)) + "," +
                                       Event("E3", "", Sound(3)),
                                   {{1}, {1, 2}, {1, 2, 3}, {1, 2, 3}},
                                   nullptr},
                      TimelineCase{"AChildWithoutEvent",
                                   Event("E1", "", Sound(1)) + R"(, {"name": "Plain"}, )" +
                                       Event("E3", "", Sound(3)),
                                   {{1}, {1}, {1, 3}, {1, 3}},
                                   "Plain"},
                      TimelineCase{"NoChildren", "", {{}, {}}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageEvents, TheKillVolumeSmashesOnlyThePlayerWhateverItsHealth) {
    Build(Volume("KillZone", "Untagged", 5, R"({"type": "KillPlayer"})"));
    ASSERT_TRUE(Start());
    ZunoPlayerController* player = Player();
    ASSERT_TRUE(player);
    player->_health = 1000;

    // The player stands in the volume with the wrong tag first, so the tag alone can explain why
    // nothing happens.
    player->gameObject().tag = "Untagged";
    player->transform().SetPosition({5, 1.5f, 0});
    tw.Step(3);
    EXPECT_FALSE(player->_death) << "only a collider tagged Player is smashed";
    EXPECT_FALSE(GameManager::levelFinished);
    // The player is taken out of the volume before it gets its tag back, because the volume acts
    // on entering: changing the tag inside would not count as a new entry.
    player->transform().SetPosition({-20, 1.5f, 0});
    tw.Step(2);

    player->gameObject().tag = "Player";
    player->transform().SetPosition({5, 1.5f, 0});
    // Several frames are spent inside, so a volume that smashed on every frame would end the level
    // more than once.
    tw.Step(5);
    EXPECT_TRUE(player->_death);
    EXPECT_EQ(Count("GameOver(1)"), 1) << "entering smashes once, staying does not";
    EXPECT_TRUE(GameManager::levelFinished);
}

TEST_F(StageEvents, AnEventVolumeFiresOnceWhenThePlayerEnters) {
    Build(
        Volume("Gate", "AO", 5,
               R"({"type": "EventingScript", "fields": {"eventing": {"stopPlayer": true}}}, )" + Sound(88)));
    ASSERT_TRUE(Start());
    ZunoPlayerController* player = Player();
    ASSERT_TRUE(player);
    player->transform().SetPosition({5, 1.5f, 0});
    // Five steps inside must still give a single 88. Both the record's flag and the sibling sound
    // act on entry, and the volume then switches itself off.
    tw.Step(5);
    EXPECT_EQ(SoundIds(), (Sounds{88}));
    EXPECT_TRUE(player->stopCharacter);
    EXPECT_FALSE(Shown("Gate")) << "the volume is switched off once it fired";
}

TEST_F(StageEvents, ActivateObjectHidesAtCreationAndShowsWithItsAnimation) {
    withPlayer = false;
    // The activator comes before its objects in the file.
    Build(R"({"name": "Reveal", "components": [{"type": "ActivateObject", "fields": {
              "objects": [{"ref": "#Crowd"}, {"ref": "#Banner"}], "animator": {"ref": "#Door"}}}]},
             {"name": "Bare", "components": [{"type": "ActivateObject", "fields": {"objects": [{"ref": "#Flag"}]}}]},
             {"id": "Crowd", "name": "Crowd"}, {"id": "Banner", "name": "Banner"}, {"id": "Flag", "name": "Flag"},)" +
          Door("Door"));
    ASSERT_TRUE(Start());
    tw.Step(2);
    EXPECT_FALSE(Shown("Crowd"));
    EXPECT_FALSE(Shown("Banner"));
    EXPECT_FALSE(Shown("Flag"));

    Obj("Reveal")->GetComponent<ActivateObject>()->ActivateObjects();
    Obj("Bare")->GetComponent<ActivateObject>()->ActivateObjects();
    // The objects are shown by the call itself; the step is for the animator, which takes up the
    // anim trigger in its next update.
    tw.Step();
    EXPECT_TRUE(Shown("Crowd"));
    EXPECT_TRUE(Shown("Banner"));
    EXPECT_TRUE(Shown("Flag"));
    EXPECT_TRUE(Obj("Door")->GetComponent<engine::Animator>()->IsInState("Animated"));
}

TEST_F(StageEvents, DeactivateMeWaitsInGameTime) {
    withPlayer = false;
    Build("", R"({"name": "Smoke", "components": [{"type": "DeactivateMe"}]})");
    ASSERT_TRUE(Start());
    engine::Time::SetTimeScale(0.5f);
    // The argument is a wait in game seconds. At half speed 0.9 s count as 0.45, just short of
    // 0.5, and 1.1 s count as 0.55.
    Obj("Smoke")->GetComponent<DeactivateMe>()->DeactivateMeProc(0.5f);
    tw.StepSeconds(0.9);
    EXPECT_TRUE(Shown("Smoke")) << "0.45 s of game time";
    tw.StepSeconds(0.2);
    EXPECT_FALSE(Shown("Smoke"));
}

TEST_F(StageEvents, SceneLoadTriggerReportsEveryEnable) {
    withPlayer = false;
    Build("", R"({"name": "Marker", "components": [{"type": "SceneLoadTrigger"}]})");
    ASSERT_TRUE(StartLevel());
    // The load itself is the first enable. After that both ways of enabling count, switching the
    // object on and enabling the component, while switching off adds no line.
    EXPECT_EQ(Logged("TRIGGER"), 1);
    GameObject* marker = Obj("Marker");
    marker->SetActive(false);
    EXPECT_EQ(Logged("TRIGGER"), 1);
    marker->SetActive(true);
    EXPECT_EQ(Logged("TRIGGER"), 2);
    auto* trigger = marker->GetComponent<SceneLoadTrigger>();
    trigger->SetEnabled(false);
    trigger->SetEnabled(true);
    EXPECT_EQ(Logged("TRIGGER"), 3);
}

// The scene's timelines and animations reach these operations by name.
TEST_F(StageEvents, SceneCallsReachTheEntryPointsByName) {
    withPlayer = false;
    tw.WriteContent("Assets/Cut/Script.json",
                    R"({"type": "TimelineAsset", "fields": {"length": 1, "signals": [
        {"time": 0.1, "name": "Next"}, {"time": 0.2, "name": "Show"}, {"time": 0.3, "name": "Hide"},
        {"time": 0.4, "name": "Sound"}, {"time": 0.5, "name": "Buzz"}]}})");
    // Builds one signal entry that maps a signal's name to a method on a component of the target.
    // The argument is pasted in as raw JSON, so "0.2" becomes a number; nullptr leaves the member
    // out for methods that take none.
    auto call = [](const char* signal, const char* target, const char* component, const char* method,
                   const char* argument) {
        return std::string(R"({"name": ")") + signal + R"(", "calls": [{"target": {"ref": "#)" + target +
               R"("}, "component": ")" + component + R"(", "method": ")" + method + "\"" +
               (argument ? std::string(R"(, "argument": )") + argument : "") + "}]}";
    };
    Build(
        R"({"id": "Timeline", "name": "Timeline", "components": [{"type": "TimeLineEvents"}], "children": [)" +
        Event("E1", "", Sound(1)) + "," + Event("E2", "", Sound(2)) +
        R"(]},
             {"id": "Reveal", "name": "Reveal", "components": [{"type": "ActivateObject", "fields": {"objects": [{"ref": "#Crowd"}]}},
                                                              {"type": "PlaySound"}, {"type": "Vibrate"}]},
             {"id": "Crowd", "name": "Crowd"},
             {"id": "Smoke", "name": "Smoke", "components": [{"type": "DeactivateMe"}]},
             {"name": "Director", "components": [{"type": "TimelinePlayer", "fields": {"timeline": {"asset": "Cut/Script"}, "signals": [)" +
        call("Next", "Timeline", "TimeLineEvents", "ExecuteNextEvent", nullptr) + "," +
        call("Show", "Reveal", "ActivateObject", "ActivateObjects", nullptr) + "," +
        call("Hide", "Smoke", "DeactivateMe", "DeactivateMeProc", "0.2") + "," +
        call("Sound", "Reveal", "PlaySound", "PlaySoundFX", "5") + "," +
        call("Buzz", "Reveal", "Vibrate", "VibrateMe", "4") + "]}}]}");
    ASSERT_TRUE(Start());
    // At 0.42 s the first four signals have fired and Buzz at 0.5 s has not. Smoke was told at 0.3
    // s to wait 0.2 s, so it is still there. The next step ends at 0.72 s, past both.
    tw.StepSeconds(0.42);
    EXPECT_TRUE(Shown("Crowd"));
    EXPECT_TRUE(Shown("Smoke")) << "it goes 0.2 s after the call at 0.3 s";
    tw.StepSeconds(0.3);
    EXPECT_FALSE(Shown("Smoke"));
    // Next runs once and so plays the first child's 1; the 5 is the argument given to PlaySoundFX,
    // as the component itself has no sound number set.
    EXPECT_EQ(SoundIds(), (Sounds{1, 5}));
    EXPECT_EQ(Pulses(), std::vector<std::string>{"kind 4"}) << "light impact";
    EXPECT_EQ(tw.log().Count(engine::LogLevel::Warning), 0) << tw.log().Text();
}

// Levels carry flags no behaviour of this game acts on; they load and do nothing.
TEST_F(StageEvents, AuthoredFlagsWithoutBehaviourLoadAndDoNothing) {
    Build(
        R"({"id": "grab", "name": "Grab"}, {"id": "fog", "name": "Fog", "components": [{"type": "FogFollowScript", "fields": {"target": 10}}]},)" +
        Event("Legacy", R"("shockPlayer": true, "crouchPlayer": true, "standPlayer": true, "dontShoot": true,
                "canShoot": true, "enterFPSMode": true, "exitFPSMode": true, "startx1x2Game": true,
                "goToPainting": true, "makeFormation": true, "startSliding": true, "startSlidingFinish": true,
                "endSliding": true, "playerGrabPosition": {"ref": "#grab"}, "endSlidingFinish": true,
                "changeFogOffset": true, "fogOffset": 3.5, "fogFollowScript": {"ref": "#fog"},
                "startWalkingOnBridge": true, "stopWalkingOnBridge": true)"));
    GameManager* gm = Start();
    ASSERT_TRUE(gm);
    // The record is checked first, to show that flags, numbers and references did arrive from the
    // JSON; otherwise a record that was never read would pass the checks below as well.
    const Eventing& e = Script("Legacy")->eventing;
    EXPECT_TRUE(e.shockPlayer && e.stopWalkingOnBridge);
    EXPECT_FLOAT_EQ(e.fogOffset, 3.5f);
    EXPECT_EQ(e.playerGrabPosition.get(), &Obj("Grab")->transform());
    EXPECT_EQ(e.fogFollowScript.get(), Obj("Fog")->GetComponent<FogFollowScript>());

    Fire("Legacy");
    tw.StepSeconds(1);
    // The record's 3.5 must not find its way into the level manager, whose offset stays at 0.
    EXPECT_FLOAT_EQ(gm->_levelManager->fogOffset, 0);
    EXPECT_TRUE(SoundIds().empty());
    EXPECT_TRUE(Pulses().empty());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1) << "no slow motion";
    ASSERT_TRUE(Player());
    EXPECT_FALSE(Player()->stopCharacter);
    EXPECT_FALSE(GameManager::levelFinished);
}

} // namespace
} // namespace game::test
