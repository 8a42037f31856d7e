/*
 * Drives the small scenery components in a stepped world and checks their effect on transforms,
 * lights, labels and animators. Most tests share a fixture with frames of 0.1 s and a fixed random
 * seed, so durations turn into frame counts and random rates can be repeated; the frame rate test
 * brings its own world of 60 frames a second. Objects are mostly built in code, while the tests
 * that need an animator controller write it as content first and then load their objects from
 * JSON.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Label.h"
#include "game/GameTypes.h"
#include "game/level/GameManager.h"
#include "game/scenery/EventProvider.h"
#include "game/scenery/Flicker.h"
#include "game/scenery/FloatingText.h"
#include "game/scenery/FollowObject.h"
#include "game/scenery/FollowTransform.h"
#include "game/scenery/FpsDisplay.h"
#include "game/scenery/HeartRotator.h"
#include "game/scenery/HpBarPosition.h"
#include "game/scenery/LightScript.h"
#include "game/scenery/LookAtObject.h"
#include "game/scenery/RotateAround.h"
#include "game/scenery/ToCornerOfScreen.h"
#include "game/scenery/WallEffect.h"

namespace game::test {
namespace {

using namespace engine;

struct Scenery : ::testing::Test {
    engine::test::TestWorld tw{0.1};
    Scenery() {
        RegisterGameTypes();
        // The light tests compare random behaviour with fixed bounds, and a fixed seed gives them
        // the same draws on each run.
        Random::InitState(3);
    }
    // The object is already active when the component is added, so the component wakes before the
    // caller can set its fields. Where a field must be set before that, the test switches the
    // object off first, as the light tests do.
    template <class T> T* Make(const char* name) { return GameObject::Create(name)->AddComponent<T>(); }
    // Active or not.
    GameObject* Named(std::string_view name) {
        // Goes through all objects of the world, inactive ones included, and returns the first
        // with that name, or null when there is none.
        for (const auto& go : tw.world().objects())
            if (go->name == name) return go.get();
        return nullptr;
    }
    Camera* MainCamera() {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        // The camera is moved and tilted so that a component which ignored its position or
        // rotation would give a visibly different result.
        cam->transform().SetPositionAndRotation({0, 5, -10}, Quaternion::Euler(20, 10, 0));
        return cam->AddComponent<Camera>();
    }
};

// At 0.1 s a frame each frame is one tick: a lit light goes dark one tick in ten, a dark one comes
// back one tick in two, so it is lit about a second at a time and dark for a fifth of that.
TEST_F(Scenery, ABlinkingLightGoesDarkSeldomAndComesBackSoon) {
    GameObject* lamp = GameObject::Create("Lamp");
    Light* light = lamp->AddComponent<Light>();
    light->intensity = 2;
    // The script is added while the lamp is off, so blink is set before it wakes. On activation it
    // takes the light's intensity of 2 as its default, which the next check reads.
    lamp->SetActive(false);
    auto* script = lamp->AddComponent<LightScript>();
    script->blink = true;
    lamp->SetActive(true);
    EXPECT_EQ(script->defaultInst, 2);
    // Four frames are 0.4 s, still short of the first tick.
    tw.Step(4);
    EXPECT_TRUE(light->enabled()) << "the first tick comes half a second in";

    int onTicks = 0, offTicks = 0, wentOff = 0, cameOn = 0;
    for (int i = 0; i < 5000; ++i) {
        // The state before the frame decides which rate the tick counts toward: a lit light can
        // only go out and a dark one can only come back.
        const bool was = light->enabled();
        tw.Step();
        (was ? onTicks : offTicks) += 1;
        if (was != light->enabled()) (was ? wentOff : cameOn) += 1;
    }
    // With odds of 0.1 and 0.5 the light is dark for about a sixth of the ticks, some 830 of 5000.
    // The rate of coming back rests on those few, so it gets the wider tolerance.
    EXPECT_NEAR(static_cast<double>(wentOff) / onTicks, 0.1, 0.02);
    EXPECT_NEAR(static_cast<double>(cameOn) / offTicks, 0.5, 0.05);
    EXPECT_EQ(light->intensity, 2) << "blinking alone leaves the intensity";
}

TEST_F(Scenery, AFlamingLightWaversAroundItsIntensity) {
    GameObject* torch = GameObject::Create("Torch");
    torch->AddComponent<Light>()->intensity = 2;
    torch->SetActive(false);
    torch->AddComponent<LightScript>()->flame = true;
    torch->SetActive(true);
    Light* light = torch->GetComponent<Light>();
    float lo = 2, hi = 2;
    for (int i = 0; i < 300; ++i) {
        tw.Step();
        lo = std::min(lo, light->intensity);
        hi = std::max(hi, light->intensity);
    }
    // The intensity may stray by at most 1 from its 2. The two checks after these bounds demand
    // that it really uses the range and comes within 0.2 of both ends in the 30 s.
    EXPECT_GE(lo, 1);
    EXPECT_LE(hi, 3);
    EXPECT_LT(lo, 1.2f);
    EXPECT_GT(hi, 2.8f);
    EXPECT_TRUE(light->enabled());
}

TEST_F(Scenery, FlickerSinksBelowItsReferenceInFourSecondsThenGoes) {
    auto* flicker = Make<Flicker>("Crate");
    GameObject* reference = GameObject::Create("Reference");
    reference->transform().SetPosition({4, 1, 7});
    flicker->GFX = {reference};
    flicker->StartCoroutine(flicker->FlickerCoroutine(1));
    // Still inside the delay of 1 s that was passed to the coroutine.
    tw.StepSeconds(0.85);
    EXPECT_EQ(flicker->transform().position(), Vector3::zero()) << "waits its delay";
    tw.StepSeconds(2);
    const Vector3 halfway = flicker->transform().position();
    // The crate takes its x and z from the reference and sinks from y = 1 to y = -3, so about two
    // seconds after the delay it is near -1. The tolerance allows for the frames not falling
    // exactly on the middle.
    EXPECT_NEAR(halfway.y, -1, 0.15f);
    EXPECT_FLOAT_EQ(halfway.x, 4);
    tw.StepSeconds(2.3);
    EXPECT_FALSE(flicker->gameObject().activeSelf());
    // The last position is four units below the reference and stays readable, because the object
    // is switched off and not destroyed.
    EXPECT_EQ(flicker->transform().position(), (Vector3{4, -3, 7}));

    // GFX is left empty here, so there is no reference to sink below: the coroutine logs a warning
    // and leaves the object active.
    auto* lone = Make<Flicker>("Lone");
    lone->StartCoroutine(lone->FlickerCoroutine(0));
    tw.Step(2);
    EXPECT_EQ(tw.log().Count(LogLevel::Warning), 1) << "no reference object";
    EXPECT_TRUE(lone->gameObject().activeSelf());
}

struct CornerCase {
    const char* name;
    CollectibleType type;
    Vector3 screenPoint; // in pixels and depth, or none for an icon that stays
    Vector3 offset;
    bool moves;
};
void PrintTo(const CornerCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the shared fixture with the case parameter, so the cases run in the same 0.1 s world as
// the other tests.
class ToCorner : public Scenery, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(ToCorner, PinsKeysAndGemsToTheTopCornersAndLeavesTheRest) {
    const CornerCase& c = GetParam();
    Camera* camera = MainCamera();
    auto* icon = Make<ToCornerOfScreen>("Icon");
    icon->collectibleType = c.type;
    // A start away from both corners: the coin and the dollar must still be here after the frame.
    icon->transform().SetPosition({7, 7, 7});
    tw.Step();
    // x and y of screenPoint are fractions of the screen, so {1, 1} becomes the top right corner
    // in pixels. The depth is 24 for all cases, whatever the case's z says. The case's offset is
    // added afterwards, in world units.
    const Vector3 corner{c.screenPoint.x * Screen::width(), c.screenPoint.y * Screen::height(), 24};
    const Vector3 expected = c.moves ? camera->ScreenToWorldPoint(corner) + c.offset : Vector3{7, 7, 7};
    EXPECT_LT(Vector3::Distance(icon->transform().position(), expected), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    ToCornerOfScreen, ToCorner,
    ::testing::Values(CornerCase{"Key", CollectibleType::Key, {0, 1, 0}, {1, -2, 0}, true},
                      CornerCase{"Gem", CollectibleType::Gem, {1, 1, 0}, {-1, -1, 0}, true},
                      CornerCase{"Coin", CollectibleType::Coin, {}, {}, false},
                      CornerCase{"Dollar", CollectibleType::Dollar, {}, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// At half speed, 0.5 s of game time is a second of real time, and time scale over the scaled frame
// time is the real rate.
TEST(FpsDisplayTest, ShowsTheRealRateInSlowMotionAndHoldsWhilePaused) {
    engine::test::TestWorld sixty{1.0 / 60};
    GameObject* hud = GameObject::Create("Fps");
    Label* label = hud->AddComponent<Label>();
    hud->AddComponent<FpsDisplay>();
    Time::SetTimeScale(0.5f);
    // 0.9 s of real time is only 0.45 s of game time, short of the 0.5 s between refreshes; the
    // next 0.2 s brings it to 0.55 s. The rate is then 0.5 / (0.5 / 60) = 60.
    sixty.StepSeconds(0.9);
    EXPECT_EQ(label->text, "");
    sixty.StepSeconds(0.2);
    EXPECT_EQ(label->text, "FrameRate = 60.00");
    // Emptied so that the next refresh can be told from text left over from the last one.
    label->text.clear();
    sixty.StepSeconds(0.8);
    EXPECT_EQ(label->text, "") << "refreshes once a second of real time";
    sixty.StepSeconds(0.3);
    EXPECT_EQ(label->text, "FrameRate = 60.00");

    // At scale 0 both the time scale and the scaled frame time are zero, so the division would
    // have no result. The label must keep its text however long the pause lasts.
    Time::SetTimeScale(0);
    label->text = "held";
    sixty.StepSeconds(3);
    EXPECT_EQ(label->text, "held") << "no frame time to divide by while paused";
    Time::SetTimeScale(1);
    // At full speed the 0.5 s of game time passes in half a second of real time, so 0.55 s is
    // enough for a refresh.
    sixty.StepSeconds(0.55);
    EXPECT_EQ(label->text, "FrameRate = 60.00");
}

// Serves two tests: one needs the length of the Pop clip, the other the transition. Pop is the
// state it starts in, and the Wiggle trigger is the one way to Wiggling.
constexpr const char* kPopController = R"({"type": "AnimatorController", "fields": {
    "parameters": [{"name": "Wiggle", "type": "Trigger"}],
    "clips": [{"name": "Pop", "length": 0.8}],
    "layers": [{"states": [{"name": "Pop", "clip": "Pop"}, {"name": "Wiggling"}],
                "transitions": [{"from": "Pop", "to": "Wiggling", "conditions": [{"parameter": "Wiggle", "mode": "If"}]}]}]}})";

TEST_F(Scenery, AFloatingTextGoesWhenItsClipHasPlayed) {
    // Written before the objects are loaded, because their Animator refers to it by its asset
    // path.
    tw.WriteContent("Assets/Anim/Pop.json", kPopController);
    ASSERT_TRUE(tw.LoadJson(R"({"objects": [
        {"id": "pop", "name": "Popup", "active": false, "components": [
          {"type": "Animator", "id": "anim", "fields": {"controller": {"asset": "Anim/Pop"}}},
          {"type": "Label", "id": "label"},
          {"type": "FloatingText", "fields": {"animator": {"ref": "#anim"}, "damageText": {"ref": "#label"}}}]},
        {"name": "Bare", "active": false, "components": [{"type": "FloatingText"}]}]})"))
        << tw.log().Text();
    GameObject* popup = Named("Popup");
    // The popup is still inactive here: its text can be set before it is shown and its clip
    // begins.
    popup->GetComponent<FloatingText>()->SetText("-40");
    EXPECT_EQ(popup->GetComponent<Label>()->text, "-40");
    // The reference turns false once its object is destroyed, which the raw pointer could not
    // tell.
    Ref<GameObject> kept(popup);
    popup->SetActive(true);
    tw.StepSeconds(0.65);
    EXPECT_TRUE(kept);
    tw.StepSeconds(0.1);
    EXPECT_FALSE(kept) << "gone after the clip's 0.8 s";

    // This one has neither animator nor label, so there is no clip length to wait for, and a
    // warning is logged.
    Ref<GameObject> bare(Named("Bare"));
    bare->SetActive(true);
    tw.Step();
    EXPECT_FALSE(bare) << "without a clip it goes at once rather than stay for good";
    EXPECT_EQ(tw.log().Count(LogLevel::Warning), 1) << tw.log().Text();
}

TEST_F(Scenery, AWallWigglesWhenABombEntersItsVolume) {
    tw.WriteContent("Assets/Anim/Pop.json", kPopController);
    ASSERT_TRUE(tw.LoadJson(R"({"objects": [
        {"name": "Wall", "components": [
          {"type": "Animator", "fields": {"controller": {"asset": "Anim/Pop"}}},
          {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}},
          {"type": "WallEffect"}]},
        {"name": "Ball", "tag": "Untagged", "transform": {"position": [0, 0, -5]}, "components": [
          {"type": "Rigidbody", "fields": {"isKinematic": true}}, {"type": "SphereCollider", "fields": {"radius": 0.5}}]},
        {"name": "Bomb", "tag": "Bomb", "transform": {"position": [0, 0, 5]}, "components": [
          {"type": "Rigidbody", "fields": {"isKinematic": true}}, {"type": "SphereCollider", "fields": {"radius": 0.5}}]}]})"))
        << tw.log().Text();
    auto* wall = tw.Find("Wall")->GetComponent<Animator>();
    tw.Step();
    // The ball starts five units away, outside the volume that reaches one unit from the wall's
    // centre. Moving it in first shows that an entering body without the Bomb tag does not set the
    // trigger.
    tw.Find("Ball")->transform().SetPosition({0, 0, 0});
    tw.Step(3);
    EXPECT_TRUE(wall->IsInState("Pop")) << "only bombs";
    // With its centre at z = 0.5 and a radius of 0.5 the bomb lies inside the volume, and the
    // frames that follow let physics report the entry.
    tw.Find("Bomb")->transform().SetPosition({0, 0, 0.5f});
    tw.Step(3);
    EXPECT_TRUE(wall->IsInState("Wiggling"));
}

// The counters are static so that they outlive the destroyed components, and for the same reason
// the test must reset them before use.
struct Listening : EventProvider {
    static inline int subscribed = 0, unsubscribed = 0;
    void Subscribe() override { ++subscribed; }
    void Unsubscribe() override { ++unsubscribed; }
};

TEST_F(Scenery, AnEventProviderUnsubscribesWhenDestroyedUnlessTheGameQuits) {
    // The quitting state is shared and not tied to one GameManager, so it is cleared before the
    // test, and again at its end to keep it from reaching later tests.
    GameManager::ResetShared();
    Listening::subscribed = Listening::unsubscribed = 0;
    auto* first = Make<Listening>("First");
    EXPECT_EQ(Listening::subscribed, 1);
    Destroy(&first->gameObject());
    // Destroy takes effect with the frame, so the unsubscribing can be checked only after a step.
    tw.Step();
    EXPECT_EQ(Listening::unsubscribed, 1);

    auto* second = Make<Listening>("Second");
    auto* gm = Make<GameManager>("GameManager");
    gm->OnApplicationQuit();
    // The manager is gone before the second provider is destroyed, so the provider must learn of
    // the quitting from the shared state and not from a living manager.
    tw.world().DestroyImmediate(&gm->gameObject());
    Destroy(&second->gameObject());
    tw.Step();
    EXPECT_EQ(Listening::subscribed, 2);
    EXPECT_EQ(Listening::unsubscribed, 1) << "not while quitting";
    GameManager::ResetShared();
}

TEST_F(Scenery, FollowersTakeTheirTargetsEachFrame) {
    Camera* camera = MainCamera();
    GameObject* target = GameObject::Create("Target");
    // The height of 32 puts the chaser's goal at (10, 0, 0), level with its start at the origin.
    // Four frames of 0.5 then take it to (2, 0, 0).
    target->transform().SetPositionAndRotation({10, 32, 0}, Quaternion::Euler(0, 70, 0));

    auto* chaser = Make<FollowObject>("Chaser");
    chaser->following = target;
    chaser->interested = 0.5f;
    auto* looker = Make<LookAtObject>("Looker");
    looker->lookAtObj = &target->transform();
    // Large enough for the turn toward the target to be complete within the four frames.
    looker->damp = 1000;
    auto* copier = Make<FollowTransform>("Copier");
    // Only the yaw is taken from the target: the copier must end at 70 degrees about y and keep
    // its own 10 about x and 5 about z.
    copier->transform().SetEulerAngles({10, 0, 5});
    copier->positionObj = &target->transform();
    copier->rotationObj = &target->transform();
    auto* bar = Make<HpBarPosition>("Bar");
    bar->owner = &target->transform();
    bar->distY = 2;
    bar->distZ = -1;

    tw.Step(4);
    EXPECT_LT(Vector3::Distance(chaser->transform().position(), {2, 0, 0}), 1e-4f)
        << "half a unit a frame toward 32 below the target, whatever the frame time";
    EXPECT_GT(Vector3::Dot(looker->transform().forward(), (Vector3{10, 32, 0}).normalized()), 0.9999f);
    EXPECT_EQ(copier->transform().position(), (Vector3{10, 32, 0}));
    const Vector3 e = copier->transform().eulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-3f);
    EXPECT_NEAR(e.y, 70, 1e-3f);
    EXPECT_NEAR(e.z, 5, 1e-3f);
    // The distances are added along the world axes, so the target's turn of 70 degrees has no part
    // in it: 32 + 2 = 34 and 0 - 1 = -1. The bar's rotation comes from the camera.
    EXPECT_EQ(bar->transform().position(), (Vector3{10, 34, -1}));
    EXPECT_LT(Quaternion::Angle(bar->transform().rotation(), camera->transform().rotation()), 0.01f);
}

TEST_F(Scenery, SpinnersKeepTurning) {
    auto* spinner = Make<RotateAround>("Spinner");
    auto* heart = Make<HeartRotator>("Heart");
    // Tilted so that its own up axis differs from the world's. A turn about the world axis would
    // swing heartUp around, while a turn about its own leaves it in place.
    heart->transform().SetEulerAngles({90, 0, 0});
    const Vector3 heartUp = heart->transform().up();
    tw.StepSeconds(7.5);
    // One and a half turns are 540 degrees, which reads as 180.
    EXPECT_NEAR(spinner->transform().eulerAngles().y, 180, 0.5f) << "one and a half turns in 7.5 s";
    EXPECT_GT(Vector3::Dot(heart->transform().up(), heartUp), 0.9999f) << "about its own up axis";
    // The spin stands to the right of the tilt, which makes it a turn about the heart's own axis.
    // At 30 degrees a second, 7.5 s give 225.
    const Quaternion turned = Quaternion::Euler(90, 0, 0) * Quaternion::AngleAxis(225, Vector3::up());
    EXPECT_LT(Quaternion::Angle(heart->transform().rotation(), turned), 0.5f) << "30 degrees a second";
}

} // namespace
} // namespace game::test
