/*
 * Exercises the player controller as a body in the scene: taking its parts from the rig, meeting
 * tagged volumes, cut scenes, falls, end poses, jumps, and the walk and turn back to the start. A
 * test that needs its own volumes or template writes them before Start, because the level is
 * loaded from that content. Volumes are reached by moving the player and stepping the physics,
 * while other methods are called directly and followed over frames. The camera's pitch tells which
 * setup is in force, and the parameterised suites run one body over named rows.
 */
#include "tests/game/player/PlayerFixture.h"

#include <cmath>
#include <set>

#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "game/level/CamControlTrigger.h"

namespace game::test {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using Sounds = std::vector<int>;
using Texts = std::vector<std::string>;

float Flat(Vector3 v, Vector3 w) {
    v.y = w.y = 0;
    return Vector3::Dot(v.normalized(), w.normalized());
}

TEST_F(PlayerFixture, SetupTakesTheRigNodesByChildIndex) {
    ASSERT_TRUE(Start());
    ZunoPlayerController* p = Player();
    // The controller takes these nodes by position while the test looks them up by name, so
    // reordering the children in the fixture's rig breaks the test even though the names still
    // match.
    Transform& rig = *p->transform().Find("Rig");
    EXPECT_EQ(p->moveDirectionPivot(), rig.Find("Pivot"));
    EXPECT_EQ(p->moveDirectionHelper(), rig.Find("Pivot/Helper"));
    EXPECT_EQ(p->moveDirectionHelperOffset(), rig.Find("Pivot/Helper/Offset"));
    EXPECT_EQ(p->_INPUT_YZ_CONVERTER.get(), rig.Find("YZ"));
    EXPECT_EQ(p->_lookatPoint.get(), rig.Find("LookAt"));
    EXPECT_EQ(p->spineAimIK(), rig.Find("Spine")->gameObject().GetComponent<engine::AimIK>());
    EXPECT_EQ(p->rightArmAimIK(), rig.Find("Arm")->gameObject().GetComponent<engine::AimIK>());
    EXPECT_NE(p->spineAimIK(), p->rightArmAimIK());
    EXPECT_EQ(p->_aimIK.get(), p->spineAimIK()) << "the weighted solver is the spine's";
    EXPECT_EQ(p->moveDirectionArrowPivot(), rig.Find("Arrow"));
    EXPECT_EQ(p->moveDirectionArrowPivotOffset(), rig.Find("Arrow/ArrowOffset"));
    EXPECT_EQ(p->lookAtIK(), p->GetComponent<engine::LookAtIK>());
    EXPECT_EQ(p->_collider.get(), p->GetComponent<engine::CapsuleCollider>());
    EXPECT_EQ(p->_ANIMATOR.get(), p->GetComponent<engine::Animator>());
    EXPECT_EQ(p->_myTransform.get(), &p->transform());
    EXPECT_EQ(p->mainCameraTransform(), &Obj("Camera")->transform());
    ASSERT_TRUE(p->rigidbody());
    EXPECT_TRUE(p->rigidbody()->useGravity) << "the template had it off";
    ASSERT_TRUE(p->bloodParticle());
    EXPECT_EQ(p->bloodParticle()->name, "BloodParticle");
    EXPECT_FALSE(p->bloodParticle()->activeSelf());
    EXPECT_EQ(p->_health, 100);
}

TEST_F(PlayerFixture, ARigShortOfNodesLeavesTheMissingOnesNone) {
    // This must come before Start, which builds the player from the template. The rig has two
    // children, so indices 0 and 1 resolve and later ones do not, and the object has no animator,
    // solvers, collider or body.
    tw.WriteContent("Resources/ZunoPlayer.json", R"({"name": "ZunoPlayer", "components": [
        {"type": "ZunoPlayerController", "fields": {"_playerSetup": {"ref": "#rig"}}}],
        "children": [{"id": "rig", "name": "Rig", "children": [{"name": "Pivot"}, {"name": "YZ"}]}]})");
    ASSERT_TRUE(Start());
    ZunoPlayerController* p = Player();
    EXPECT_EQ(p->moveDirectionPivot()->gameObject().name, "Pivot");
    EXPECT_EQ(p->moveDirectionHelper(), nullptr);
    EXPECT_EQ(p->_INPUT_YZ_CONVERTER->gameObject().name, "YZ");
    EXPECT_FALSE(p->_lookatPoint);
    EXPECT_FALSE(p->_aimIK);
    EXPECT_EQ(p->_health, 100);
    // Everything that drives a part it lacks skips that part.
    p->CutSceneEnter();
    // 100 off a health of 100 leaves exactly 0, which is already fatal. The end pose called next
    // does not set _death, so the final check rests on this hit.
    p->TakeDamage(100);
    p->PlayerEndedFail();
    tw.StepSeconds(0.5);
    EXPECT_TRUE(p->_death);
}

// Builds a trigger box with the camera tag, reaching 1 unit either side of x. The setup text is
// pasted between the braces of camSetup, so it must be a bare list of JSON fields.
std::string CamVolume(const std::string& name, float x, const std::string& setup) {
    return PlayerFixture::Volume(name, "Cam", x,
                                 R"({"type": "CamControlTrigger", "fields": {"camSetup": {)" + setup + "}}}");
}

// The camera setups of these tests tell each other apart by the camera's pitch: 15 for the stage's,
// 30 for the volumes', 5 for one the test applies itself.
constexpr float kStagePitch = 15, kVolumePitch = 30, kOtherPitch = 5;

// The other fields keep their defaults; the pitch is what identifies the setup on screen.
std::shared_ptr<CamSetup> PitchedSetup(float pitch) {
    auto setup = std::make_shared<CamSetup>();
    setup->camRotationX = pitch;
    return setup;
}

TEST_F(PlayerFixture, ACameraVolumeIsAppliedOnceHoweverLongThePlayerStandsInIt) {
    Build(CamVolume("CamA", 10, R"("camDamp": 3, "camRotationX": 30)"));
    ASSERT_TRUE(Start());
    MovePlayer({10, 1, 0});
    EXPECT_NEAR(CameraPitch(), kVolumePitch, 1e-3f);
    EXPECT_EQ(Player()->camControllerTrigger(), Obj("CamA"));

    // Something else takes the camera while the player stays inside: the volume does not take it back.
    Camera().SetCamControlValues(PitchedSetup(kOtherPitch));
    // In twenty more frames inside, a volume that acted on stay events would put the pitch back to
    // 30.
    tw.Step(20);
    EXPECT_NEAR(CameraPitch(), kOtherPitch, 1e-3f);
}

// defaultDamp is the damping expected in the stage's record after the exit. It starts at 1 and
// becomes 5 where the volume both gives the camera back and names a new damping.
struct ExitCase {
    const char* name;
    const char* setup;
    bool backToDefault;
    float defaultDamp;
};
// GoogleTest prints the parameter through this overload, so a failure shows the row's name instead
// of the struct's bytes.
void PrintTo(const ExitCase& c, std::ostream* os) {
    *os << c.name;
}

class CameraVolumeExit : public PlayerFixture, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(CameraVolumeExit, GivesTheCameraBackOnlyWithSetDefaultOnExit) {
    const ExitCase& c = GetParam();
    Build(CamVolume("CamA", 10, c.setup));
    ASSERT_TRUE(Start());
    // Copies the shared pointer, not the record, so the later checks can tell whether the same
    // record is still the default and also see changes written into it.
    const auto stageCam = Camera()._defaultCamSetup;
    ASSERT_TRUE(stageCam);

    MovePlayer({10, 1, 0});
    ASSERT_NEAR(CameraPitch(), kVolumePitch, 1e-3f);
    // The box covers x from 9 to 11, so this is well outside and the physics step reports the
    // exit.
    MovePlayer({30, 1, 0});
    EXPECT_NEAR(CameraPitch(), c.backToDefault ? kStagePitch : kVolumePitch, 1e-3f);
    EXPECT_EQ(Camera()._defaultCamSetup, stageCam) << "the default record is written through, not replaced";
    EXPECT_FLOAT_EQ(stageCam->camDamp, c.defaultDamp);
    EXPECT_FLOAT_EQ(Camera()._dampT, c.backToDefault ? c.defaultDamp : 3)
        << "the damping the camera follows with";
    EXPECT_EQ(Player()->camControllerTrigger(), c.backToDefault ? nullptr : Obj("CamA"));

    // Walking in again applies the volume again only if it was forgotten.
    Camera().SetCamControlValues(stageCam);
    // The stage's pitch was just restored by hand. A volume still remembered from before is not
    // applied again on entry, so the pitch stays 15; a forgotten one takes the camera to 30.
    MovePlayer({10, 1, 0});
    EXPECT_NEAR(CameraPitch(), c.backToDefault ? kVolumePitch : kStagePitch, 1e-3f);
}

// The first row names a new damping without asking for the camera back, so its 5 must not reach
// the stage's record.
INSTANTIATE_TEST_SUITE_P(
    Player, CameraVolumeExit,
    ::testing::Values(
        ExitCase{"Stays", R"("camDamp": 3, "camRotationX": 30, "overWriteDefaultCamDamp": 5)", false, 1},
        ExitCase{"BackToDefault", R"("camDamp": 3, "camRotationX": 30, "setDefaultOnExit": true)", true, 1},
        ExitCase{
            "BackWithNewDamp",
            R"("camDamp": 3, "camRotationX": 30, "setDefaultOnExit": true, "overWriteDefaultCamDamp": 5)",
            true, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerFixture, LeavingAVolumeThatIsNotTheRememberedOneChangesNothing) {
    Build(CamVolume("CamA", 10, R"("setDefaultOnExit": true, "camRotationX": 30)") + "," +
          CamVolume("CamB", 20, R"("setDefaultOnExit": true, "overWriteDefaultCamDamp": 5)"));
    ASSERT_TRUE(Start());
    MovePlayer({10, 1, 0});
    // Raised by hand for CamB while the player stands in CamA. If this exit were acted on, the
    // pitch would go back to 15 and the stage's damping would become 5.
    Player()->OnTriggerExit(*Obj("CamB")->GetComponent<engine::BoxCollider>());
    EXPECT_NEAR(CameraPitch(), kVolumePitch, 1e-3f);
    EXPECT_EQ(Player()->camControllerTrigger(), Obj("CamA"));
    EXPECT_FLOAT_EQ(Camera()._defaultCamSetup->camDamp, 1);
}

// What a volume of the given tag leads to: the sounds heard, whether its object ends up inactive,
// and whether player and camera are put back to the stage's set-up.
struct VolumeCase {
    const char* name;
    const char* tag;
    const char* components;
    Sounds sounds;
    bool switchedOff;
    bool stageSetUp;
};
void PrintTo(const VolumeCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayerVolumes : public PlayerFixture, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(PlayerVolumes, ActOnceAndSwitchThemselvesOff) {
    const VolumeCase& c = GetParam();
    Build(Volume("V", c.tag, 10, c.components));
    ASSERT_TRUE(Start());
    // Takes the camera off the stage's pitch, so that finding 15 afterwards shows the stage was
    // set up again.
    Camera().SetCamControlValues(PitchedSetup(kOtherPitch));
    // Ten frames are spent inside, yet the exact sound list allows a single play; an effect
    // repeated on stay events would lengthen it.
    MovePlayer({10, 1, 0}, 10);
    EXPECT_EQ(SoundIds(), c.sounds);
    EXPECT_EQ(!Obj("V")->activeSelf(), c.switchedOff);
    EXPECT_NEAR(CameraPitch(), c.stageSetUp ? kStagePitch : kOtherPitch, 1e-3f) << "the stage's camera again";
    if (c.stageSetUp) {
        EXPECT_EQ(Player()->transform().position(), Vector3(0, 1.5f, 0)) << "back on the stage's mark";
    }
}

// The checkpoint row expects sound 35 from a bare volume, while the 42 of the Event row is set on
// the volume's own PlaySound component. The untagged row shows that an ordinary trigger is left
// alone and stays active.
INSTANTIATE_TEST_SUITE_P(
    Player, PlayerVolumes,
    ::testing::Values(VolumeCase{"Checkpoint", "CP", "", {35}, true, false},
                      VolumeCase{"StageTrigger", "ST", "", {}, true, true},
                      VolumeCase{
                          "Event",
                          "AO",
                          R"({"type": "EventingScript"}, {"type": "PlaySound", "fields": {"soundInd": 42}})",
                          {42},
                          true,
                          false},
                      VolumeCase{"OtherTag", "Untagged", "", {}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerFixture, CutScenesHoldTheBodyAndTheSolvers) {
    GameManager* gm = Start();
    ASSERT_TRUE(gm);
    ZunoPlayerController* p = Player();
    engine::Rigidbody& rb = *p->rigidbody();
    // Non-zero values and root motion are set first, so the zeros and the false below are seen to
    // come from the cut scene.
    PlayerAnimator().SetFloat("X", 3);
    PlayerAnimator().SetFloat("Y", -2);
    PlayerAnimator().applyRootMotion = true;

    p->CutSceneEnter();
    EXPECT_EQ(PlayerAnimator().GetFloat("X"), 0);
    EXPECT_EQ(PlayerAnimator().GetFloat("Y"), 0);
    EXPECT_FALSE(PlayerAnimator().applyRootMotion);
    EXPECT_TRUE(rb.isKinematic);
    EXPECT_EQ(rb.constraints, engine::RigidbodyConstraints::FreezeRotation);
    EXPECT_FALSE(p->spineAimIK()->enabled());
    EXPECT_FALSE(p->lookAtIK()->enabled());
    EXPECT_TRUE(p->rightArmAimIK()->enabled()) << "only the weighted solver is switched";
    EXPECT_EQ(gm->GameState(), GameType::GameState::PREPARE);

    rb.isKinematic = true;
    p->CutSceneExit();
    EXPECT_TRUE(PlayerAnimator().applyRootMotion);
    EXPECT_FALSE(rb.isKinematic);
    // Leaving the cut scene also freezes the height, which the entry left free; rotation is frozen
    // in both states.
    EXPECT_EQ(rb.constraints,
              engine::RigidbodyConstraints::FreezeRotation | engine::RigidbodyConstraints::FreezePositionY);
    EXPECT_TRUE(p->spineAimIK()->enabled());
    EXPECT_TRUE(p->lookAtIK()->enabled());
    EXPECT_EQ(gm->GameState(), GameType::GameState::GAME);
    EXPECT_TRUE(Hud()->calls.empty()) << "the state is written without the setter's effects";
}

struct FallCase {
    const char* name;
    bool final;
    float timeScale;
    float fallInd;
};
void PrintTo(const FallCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayerFalls : public PlayerFixture, public ::testing::WithParamInterface<FallCase> {};

TEST_P(PlayerFalls, KillAfterAFifteenthOfASecondOfGameTimeUnlessFinal) {
    const FallCase& c = GetParam();
    ASSERT_TRUE(Start());
    ZunoPlayerController* p = Player();
    PlayerAnimator().SetBool("Dancing", true);
    engine::Time::SetTimeScale(c.timeScale);
    // StepSeconds counts real time while the fall's delays run in game time, so the steps are
    // stretched: at scale 0.5, 0.03 s of game time takes 0.06 s.
    const double real = 1.0 / c.timeScale;
    c.final ? p->PlayerFallFinal() : p->PlayerFall(10);

    // The three steps end at 0.03, 0.12 and 0.18 s of game time, on either side of the fall's
    // start at 0.05 s and of the kill at 0.15 s.
    tw.StepSeconds(0.03 * real);
    EXPECT_EQ(Logged("Geldiiii"), 0) << "the fall waits 0.05 s first";
    tw.StepSeconds(0.09 * real);
    EXPECT_EQ(Logged("Geldiiii"), 1);
    EXPECT_EQ(SoundIds(), Sounds{26});
    EXPECT_FALSE(p->rigidbody()->isKinematic);
    EXPECT_TRUE(p->rigidbody()->useGravity);
    EXPECT_FLOAT_EQ(PlayerAnimator().GetFloat("FallInd"), c.fallInd);
    EXPECT_TRUE(PlayerAnimator().GetBool("Fall"));
    EXPECT_FALSE(PlayerAnimator().GetBool("Dancing"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.timeScale)
        << "the fall's slow motion leaves the clock alone";
    EXPECT_FALSE(p->_death) << "not before 0.15 s";

    tw.StepSeconds(0.06 * real);
    EXPECT_EQ(p->_death, !c.final);
    EXPECT_FALSE(p->stopCharacter) << "a fall does not stop the character";
    EXPECT_EQ(HudCalls("GameOver"), c.final ? Texts{} : Texts{"GameOver(1)"});
    EXPECT_EQ(Pulses(), c.final ? Texts{} : (Texts{kFallPulse, kDeathPulse}));
    // A further second shows that a final fall has no late kill pending.
    tw.StepSeconds(1);
    EXPECT_EQ(p->_death, !c.final);
}

INSTANTIATE_TEST_SUITE_P(Player, PlayerFalls,
                         ::testing::Values(FallCase{"Fall", false, 1, 0.5f},
                                           FallCase{"FallInSlowMotion", false, 0.5f, 0.5f},
                                           FallCase{"FinalFall", true, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerFixture, EveryDeathRepeatsItsEffects) {
    ASSERT_TRUE(Start());
    ZunoPlayerController* p = Player();
    p->PlayerFall(10);
    // This passes the 0.15 s kill, so the smash below meets a player who is already dead. _death
    // does not guard the effects: the game over and the death's pulse come a second time, after
    // the smash's own warning.
    tw.StepSeconds(0.3);
    ASSERT_TRUE(p->_death);
    p->PlayerSmash();
    EXPECT_EQ(HudCalls("GameOver"), (Texts{"GameOver(1)", "GameOver(1)"}));
    EXPECT_EQ(Pulses(), (Texts{kFallPulse, kDeathPulse, "kind 2", kDeathPulse}));
    EXPECT_EQ(p->spineAimIK()->weight, 0);
}

struct PoseCase {
    const char* name;
    bool success;
    const char* idFloat;
    const char* state;
};
void PrintTo(const PoseCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayerEndPoses : public PlayerFixture, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(PlayerEndPoses, StopTheCharacterAndCancelWhatWasPending) {
    const PoseCase& c = GetParam();
    ASSERT_TRUE(Start());
    ZunoPlayerController* p = Player();
    Data().soundOn = true;
    Voice().AudioList = {{"Hello", 0, 1, 1, false, 0, {engine::AudioClip::Create("Hello", 5)}}};
    // Due at 0.5 s, while the test later steps a full second, so a Slap that survived the end pose
    // would show up in the log.
    p->Invoke("Slap", 0.5f);
    Voice().Speech(0);
    ASSERT_TRUE(Voice()._source->isPlaying());

    c.success ? p->PlayerEndedSuccess() : p->PlayerEndedFail();
    EXPECT_TRUE(p->stopCharacter);
    EXPECT_EQ(SoundIds(), Sounds{26});
    EXPECT_FALSE(Voice()._source->isPlaying());
    EXPECT_EQ(Pulses(), Texts{kDeathPulse});
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1) << "the end pose's slow motion leaves the clock alone";
    const float id = PlayerAnimator().GetFloat(c.idFloat);
    EXPECT_TRUE(id == 0 || id == 1) << id;
    tw.Step();
    EXPECT_TRUE(PlayerAnimator().IsInState(c.state));
    tw.StepSeconds(1);
    EXPECT_EQ(Logged("Slapping is ok"), 0) << "pending delayed calls are cancelled";
    EXPECT_FALSE(p->_death) << "an end pose is not a death";

    std::set<float> ids;
    // Fixed seeds make the random choice repeatable. Twenty of them must bring up both 0 and 1; a
    // choice stuck on one pose would leave a single value in the set.
    for (int seed = 0; seed < 20; ++seed) {
        engine::Random::InitState(seed);
        c.success ? p->PlayerEndedSuccess() : p->PlayerEndedFail();
        ids.insert(PlayerAnimator().GetFloat(c.idFloat));
    }
    EXPECT_EQ(ids, (std::set<float>{0, 1})) << "both poses come up";
}

INSTANTIATE_TEST_SUITE_P(Player, PlayerEndPoses,
                         ::testing::Values(PoseCase{"Success", true, "WinId", "OnWin"},
                                           PoseCase{"Fail", false, "LoseId", "OnLose"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The position at which the player hangs from the target: playerHookPoint is taken off the height
// and playerHookOffset off world z. The offset does not turn with the player's facing.
Vector3 HookOf(const ZunoPlayerController& p, const Transform& target) {
    return target.position() - Vector3(0, p.playerHookPoint(), p.playerHookOffset());
}

struct HookCase {
    const char* name;
    Vector3 targetVelocity; // units per frame
    float timeToJump;
};
void PrintTo(const HookCase& c, std::ostream* os) {
    *os << c.name;
}

class HookedJump : public PlayerFixture, public ::testing::WithParamInterface<HookCase> {};

TEST_P(HookedJump, EndsAtTheHookPointOfTheLastFrame) {
    const HookCase& c = GetParam();
    ASSERT_TRUE(Start());
    ZunoPlayerController* p = Player();
    GameObject* target = GameObject::Create("Bar");
    target->transform().SetPosition({3, 6, 4});
    const Vector3 firstHook = HookOf(*p, target->transform());

    p->SetVelocityToJump(&target->transform(), c.timeToJump);
    // The player starts on the stage's mark at (0, 1.5, 0), so the difference is the heading from
    // there to the hook.
    EXPECT_GT(Flat(p->transform().forward(), firstHook - Vector3(0, 1.5f, 0)), 0.999f)
        << "faces the hook point";
    Vector3 last = p->transform().position(), previous = last, hookWhenLastMoved = firstHook;
    int moves = 0;
    // A 1 s jump takes about 50 frames of 0.02 s. The 30 extra frames let movement that goes on
    // past the end be counted too.
    for (int frame = 0; frame < static_cast<int>(c.timeToJump / 0.02f) + 30; ++frame) {
        // The target moves before the step, so the controller and the hook stored below both use
        // this frame's position.
        target->transform().SetPosition(target->transform().position() + c.targetVelocity);
        tw.Step();
        Vector3 now = p->transform().position();
        // Frames that left the position unchanged are not moves. The hook is stored together with
        // the last move, because a moving target travels on after the jump has ended.
        if (now != last) {
            previous = last;
            last = now;
            hookWhenLastMoved = HookOf(*p, target->transform());
            ++moves;
        }
    }
    EXPECT_NEAR(moves, c.timeToJump / 0.02f, 2) << "the jump's time in frames";
    const float lastStep = Vector3::Distance(last, previous);
    // The end may miss by one frame's travel, a bound taken from the jump itself so that it fits
    // short and long ones alike.
    EXPECT_LE(Vector3::Distance(last, hookWhenLastMoved), lastStep + 1e-3f);
    // Over 50 frames the MovingTarget row shifts the bar by 2.5 in x alone, so a jump that kept
    // aiming at the first hook would fail here.
    if (c.targetVelocity != Vector3::zero()) {
        EXPECT_GT(Vector3::Distance(last, firstHook), 1.0f) << "followed the target";
    }
}

INSTANTIATE_TEST_SUITE_P(Player, HookedJump,
                         ::testing::Values(HookCase{"StillTarget", {0, 0, 0}, 1},
                                           HookCase{"MovingTarget", {0.05f, 0.01f, -0.03f}, 1},
                                           HookCase{"ShortJump", {0, 0, 0}, 0.6f},
                                           HookCase{"LongJumpToAMovingTarget", {0.02f, 0, 0.02f}, 1.7f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LaunchCase {
    const char* name;
    Vector3 target;
    float angle;
    bool reachable;
};
void PrintTo(const LaunchCase& c, std::ostream* os) {
    *os << c.name;
}

class JumpToAPoint : public PlayerFixture, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(JumpToAPoint, LaunchesTowardTheTargetAndLandsOnIt) {
    const LaunchCase& c = GetParam();
    ASSERT_TRUE(Start());
    ZunoPlayerController* p = Player();
    engine::Rigidbody& rb = *p->rigidbody();
    // The template's body is kinematic, and such a body would follow neither the launch velocity
    // nor gravity.
    rb.isKinematic = false;
    const Vector3 start = p->transform().position();
    const Quaternion facing = p->transform().rotation();

    p->JumpToAPoint(c.target, c.angle);
    // When no speed fits the angle, velocity and facing must stay as they were, with a warning in
    // the log and no error.
    if (!c.reachable) {
        EXPECT_EQ(rb.velocity(), Vector3::zero());
        EXPECT_EQ(p->transform().rotation(), facing);
        EXPECT_EQ(tw.log().Count(engine::LogLevel::Error), 0) << tw.log().Text();
        EXPECT_TRUE(tw.log().Contains("no launch at that angle", engine::LogLevel::Warning))
            << tw.log().Text();
        return;
    }
    const Vector3 v = rb.velocity();
    EXPECT_GT(Flat(v, c.target - start), 0.999f);
    EXPECT_GT(Flat(p->transform().forward(), c.target - start), 0.999f);
    const float pitch = std::atan2(v.y, std::hypot(v.x, v.z)) * engine::Mathf::Rad2Deg;
    EXPECT_NEAR(pitch, c.angle, 0.1f);

    // Through the physics step, down to the target's height on the way down.
    Vector3 at = start;
    for (int frame = 0; frame < 300; ++frame) {
        Vector3 before = p->transform().position();
        tw.Step();
        at = p->transform().position();
        // Both halves are needed: for the target at height 3 the player, starting at 1.5, is
        // already below it while climbing, so the height alone would end the flight in the first
        // frame.
        if (at.y < c.target.y && at.y < before.y) break;
    }
    // The loop ends slightly below the target's height, so the horizontal miss alone is judged,
    // with 0.25 of room for the last frame's travel.
    Vector3 flatMiss = at - c.target;
    flatMiss.y = 0;
    EXPECT_LT(flatMiss.magnitude(), 0.25f) << at.x << ", " << at.y << ", " << at.z;
}

// The last target is 1 unit away and 5.5 above the start. A straight line at 10 degrees rises
// about 0.18 over that distance, so no launch speed can reach it.
INSTANTIATE_TEST_SUITE_P(Player, JumpToAPoint,
                         ::testing::Values(LaunchCase{"AheadRight", {4, 1.5f, 3}, 45, true},
                                           LaunchCase{"BehindLeftAndBelow", {-3, 0.5f, -2}, 30, true},
                                           LaunchCase{"LeftAndAbove", {-5, 3, 0}, 60, true},
                                           LaunchCase{"TooHighForTheAngle", {1, 7, 0}, 10, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The scene passes the jumps an object for the point or the node, and the override a clip's path.
TEST_F(PlayerFixture, TheSceneReachesTheJumpsAndTheDeathOverrideByName) {
    tw.WriteContent("Assets/Anim/Dive.json", R"({"type": "AnimationClip", "fields": {"length": 1}})");
    // args is a complete JSON member pasted in as it stands, since the override takes a single
    // argument and the jumps take a list.
    auto button = [](const char* name, const char* method, const char* args) {
        return std::string(R"({"name": ")") + name +
               R"(", "components": [{"type": "Button", "fields": {"onClick": [{"target": {"ref": "#hero"}, "component": "ZunoPlayerController", "method": ")" +
               method + "\", " + args + "}]}}]}";
    };
    // The hero is placed in the scene itself, from the player's template, so that the buttons'
    // references have an object with that id to point to.
    Build(
        "",
        R"({"id": "hero", "template": "ZunoPlayer"}, {"id": "bar", "name": "Bar", "transform": {"position": [3, 6, 4]}}, )" +
            button("Leap", "JumpToAPoint", R"("arguments": [{"ref": "#bar"}, 45])") + ", " +
            button("Hook", "SetVelocityToJump", R"("arguments": [{"ref": "#bar"}, 1])") + ", " +
            button("Brace", "OverrideDeathAnim", R"("argument": "Anim/Dive")"));
    ASSERT_TRUE(Start());
    ZunoPlayerController* p = Player();
    const Vector3 start = p->transform().position(), bar = Obj("Bar")->transform().position();
    p->rigidbody()->isKinematic = false;

    ASSERT_TRUE(Obj("Leap")->GetComponent<engine::Button>()->Click());
    EXPECT_GT(Flat(p->rigidbody()->velocity(), bar - start), 0.999f) << "launched toward the object";

    // Kinematic again, so that the leap's velocity and gravity do not disturb the hook jump, which
    // moves a kinematic body as well.
    p->rigidbody()->isKinematic = true;
    ASSERT_TRUE(Obj("Hook")->GetComponent<engine::Button>()->Click());
    tw.StepSeconds(1.1);
    EXPECT_LT(Vector3::Distance(p->transform().position(), HookOf(*p, Obj("Bar")->transform())), 0.2f);

    ASSERT_TRUE(Obj("Brace")->GetComponent<engine::Button>()->Click());
    EXPECT_TRUE(p->overridesDeath());
    EXPECT_EQ(tw.log().Count(engine::LogLevel::Error), 0) << tw.log().Text();
}

TEST_F(PlayerFixture, TheWalkBackMovesAUnitASecondAndClearsTheMoves) {
    ASSERT_TRUE(Start());
    ZunoPlayerController* p = Player();
    GameObject* mark = GameObject::Create("Start");
    mark->transform().SetPosition({0, 1.5f, -0.5f});
    p->startPoint = &mark->transform();
    for (const char* b : {"Rock", "Paper", "Scissors"}) PlayerAnimator().SetBool(b, true);

    p->MoveTowardsTarget();
    EXPECT_EQ(p->transform().position(), Vector3(0, 1.5f, 0)) << "nothing pending, no step";
    p->ReturnToStartPosition();
    EXPECT_EQ(Logged("Return to start position"), 1);
    EXPECT_TRUE(p->isMovingToward());
    EXPECT_TRUE(p->isRotatingToward());
    int calls = 0;
    // The limit of 100 calls ends the loop if the walk fails to arrive.
    while (p->isMovingToward() && calls < 100) {
        Vector3 before = p->transform().position();
        p->MoveTowardsTarget();
        ++calls;
        EXPECT_LE(Vector3::Distance(before, p->transform().position()), 0.02f + 1e-5f);
        tw.Step();
    }
    // Half a unit at 0.02 per call takes 25 calls. The world is stepped in the same loop, so a
    // walk that also advanced with the frame would need fewer.
    EXPECT_EQ(calls, 25);
    EXPECT_LT(Vector3::Distance(p->transform().position(), mark->transform().position()), 0.001f);
    for (const char* b : {"Rock", "Paper", "Scissors"}) EXPECT_FALSE(PlayerAnimator().GetBool(b)) << b;
}

// A positive count must match exactly; 0 marks a long turn, for which a lower bound is checked
// instead.
struct TurnCase {
    const char* name;
    Vector3 start;
    int calls; // until the turn ends
};
void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.name;
}

class TurnBack : public PlayerFixture, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnBack, EasesToFiftyDegreesAndSnaps) {
    const TurnCase& c = GetParam();
    ASSERT_TRUE(Start());
    ZunoPlayerController* p = Player();
    p->transform().SetEulerAngles(c.start);
    p->ReturnToStartPosition();
    int calls = 0;
    // Larger than any angle, so the first call passes. From then on the angle left must not grow,
    // which rules out swinging past the target.
    float previous = 1e9f;
    while (p->isRotatingToward() && calls < 2000) {
        p->RotateTowardsTarget();
        ++calls;
        float off = Quaternion::Angle(p->transform().rotation(), Quaternion::Euler(0, 50, 0));
        EXPECT_LE(off, previous + 1e-3f) << "call " << calls;
        previous = off;
    }
    if (c.calls > 0) {
        EXPECT_EQ(calls, c.calls);
    } else {
        // After 100 calls 0.98 to the power of 100, about 13 percent, of the way is left: some 20
        // degrees of the 150 at the start, still far from a snap.
        EXPECT_GT(calls, 100) << "eases by a fiftieth of the way each frame";
    }
    EXPECT_FALSE(p->isRotatingToward());
    EXPECT_LT(Quaternion::Angle(p->transform().rotation(), Quaternion::Euler(0, 50, 0)), 1e-3f);
}

// The first two rows are near enough to snap on the first call. A pitch of -0.004 is also 359.996,
// so nearness has to be judged across zero.
INSTANTIATE_TEST_SUITE_P(Player, TurnBack,
                         ::testing::Values(TurnCase{"AlreadyThere", {0, 50.005f, 0}, 1},
                                           TurnCase{"HairBelowZero", {-0.004f, 50, 0}, 1},
                                           TurnCase{"FarAway", {10, 200, 0}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerFixture, TheLookStepEasesTheSolversAndTurnsOnlyWhenMoving) {
    ASSERT_TRUE(Start());
    ZunoPlayerController* p = Player();
    engine::AimIK& aim = *p->spineAimIK();
    engine::LookAtIK& look = *p->lookAtIK();
    // The two weights start at opposite ends, so one call shows the easing both ways: 0 rises to
    // 0.2 and 1 falls to 0.8.
    aim.weight = 0;
    look.weight = 1;
    Transform& aimTarget = *aim.target;
    p->transform().SetEulerAngles({0, 90, 0});
    const Quaternion sideways = p->transform().rotation();

    auto looking = engine::TypeOf<ZunoPlayerController>().FindMethod("Looking");
    ASSERT_TRUE(looking);
    looking->call(p, {});
    EXPECT_NEAR(aim.weight, 0.2f, 1e-5f);
    EXPECT_NEAR(look.weight, 0.8f, 1e-5f) << "toward the look-at weight, 0 after set-up";
    EXPECT_NEAR(aimTarget.localPosition().z, 0.98f, 1e-5f);
    EXPECT_EQ(p->transform().rotation(), sideways) << "standing still, no turn";

    p->_magnitude = 1;
    // LookAt hangs under the player, so it is placed in world space after the turn to 90 degrees.
    // From (0, 1.5, 0) it then lies straight along z, and facing it means the identity rotation.
    p->transform().Find("Rig/LookAt")->SetPosition({0, 1.6f, 10});
    looking->call(p, {});
    EXPECT_LT(Quaternion::Angle(p->transform().rotation(), Quaternion::identity()), 1e-3f)
        << "a factor of 50 x 0.02 turns all the way";
}

} // namespace
} // namespace game::test
