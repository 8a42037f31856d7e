/*
 * Checks the state behind what is drawn, without looking at a picture: materials, particles,
 * trails, quality levels and the application's requests. Each test makes its own TestWorld, and
 * those about time give it a frame of 0.05 s, so that a number of steps stands for an exact time.
 * Content is written into the world before the scene or setting that refers to it is loaded.
 * Objects that may destroy themselves are watched through a Ref or looked up by name, because a
 * plain pointer to their component would dangle.
 */
#include <gtest/gtest.h>

#include "engine/render/Application.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/TrailRenderer.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {

TEST(MaterialTest, ARenderersOwnCopyLeavesTheSharedMaterialAlone) {
    test::TestWorld tw;
    // Written before the scene is loaded, since both renderers in it refer to this asset.
    tw.WriteContent(
        "Assets/Materials/Bomb.json",
        R"({"type": "Material", "fields": {"color": "#ff0000", "floats": {"_Glossiness": 0.2}}})");
    ASSERT_TRUE(tw.LoadJson(R"({"objects": [
        {"name": "A", "components": [{"type": "MeshFilter", "fields": {"primitive": "Sphere"}},
                                     {"type": "MeshRenderer", "fields": {"materials": [{"asset": "Materials/Bomb"}]}}]},
        {"name": "B", "components": [{"type": "MeshRenderer", "fields": {"materials": [{"asset": "Materials/Bomb"}]}}]}
    ]})"))
        << tw.log().Text();
    // Asked for by the base class, which has to find the MeshRenderer on the object.
    auto* a = tw.Find("A")->GetComponent<Renderer>();
    auto* b = tw.Find("B")->GetComponent<MeshRenderer>();
    auto shared = b->sharedMaterial();
    ASSERT_TRUE(shared);
    EXPECT_EQ(a->sharedMaterial(), shared) << "one asset, loaded once";
    EXPECT_EQ(shared->name, "Bomb");
    EXPECT_EQ(tw.Find("A")->GetComponent<MeshFilter>()->mesh()->primitive, PrimitiveType::Sphere);

    // The first call to material() makes a copy and puts it in the renderer's place for the shared
    // one; sharedMaterial() only reads that place. Taking the shared pointer from B beforehand
    // keeps the original at hand for comparison.
    auto own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own) << "the copy is made once";
    EXPECT_EQ(a->sharedMaterial(), own) << "the renderer now draws its copy";
    EXPECT_EQ(own->name, "Bomb (Instance)");
    // Both a plain member and a named float are changed, so a copy that still shared its table of
    // floats would show up below.
    own->color = Color::blue();
    own->SetFloat("_Glossiness", 0.9f);
    EXPECT_EQ(shared->color, Color::red());
    EXPECT_FLOAT_EQ(shared->GetFloat("_Glossiness"), 0.2f);
    EXPECT_EQ(b->sharedMaterial()->color, Color::red());

    // Setting a shared material gives up the earlier copy, so the next material() call has to copy
    // again.
    a->SetSharedMaterial(shared);
    EXPECT_NE(a->material(), own) << "a new shared material gets a new copy";
    // "_Color" reads the same value as the color member, and a float that was never set reads as
    // 0.
    EXPECT_EQ(shared->GetColor("_Color"), Color::red());
    EXPECT_EQ(shared->GetFloat("_Missing"), 0);

    GameObject* bare = GameObject::Create("Bare");
    EXPECT_NE(bare->AddComponent<MeshRenderer>()->material(), nullptr) << "never null";
}

// A system that emits 10 a second for 2 s after a 0.5 s delay, each particle living 1 s.
// Particle k (from 1) is born at 0.5 + k / 10 and dies a second later.
TEST(ParticleSystemTest, CountFollowsRateDelayAndLifetime) {
    test::TestWorld tw{0.05};
    GameObject* go = GameObject::Create("Smoke");
    // Set up while inactive, as a system on an active object starts playing as it is added.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    // Without this, activating the object below would start the system before Play, and the check
    // that it is stopped would fail.
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->main.duration = 2;
    ps->main.startDelay = 0.5f;
    ps->main.startLifetime = 1.0f;
    ps->main.stopAction = ParticleSystemStopAction::Disable;
    ps->emission.rateOverTime = 10;
    go->SetActive(true);
    EXPECT_TRUE(ps->isStopped());
    ps->Play();
    // At 2.05 s, 15 particles have been born (0.6 to 2.0) and the 5 born by 1.05 are dead, which
    // leaves 10. At 2.75 s all 20 are born, the last at 2.5, and the 12 born by 1.75 are gone,
    // which leaves 8. The system counts as emitting during its delay, and as playing until the
    // last particle dies at 3.5.
    struct Sample {
        double at;
        int count;
        bool emitting;
        bool playing;
    };
    // Sampled between births, at whole frames.
    const Sample samples[] = {{0.45, 0, true, true},   {1.05, 5, true, true},  {2.05, 10, true, true},
                              {2.55, 10, false, true}, {2.75, 8, false, true}, {3.45, 1, false, true},
                              {3.6, 0, false, false}};
    int frame = 0;
    for (const Sample& s : samples) {
        // Rounded, because the quotient may come out a hair below the whole number and a cast
        // alone would then lose a frame.
        int target = static_cast<int>(std::lround(s.at / 0.05));
        // The sample times count from the start, so only the frames since the previous sample are
        // stepped.
        tw.Step(target - frame);
        frame = target;
        EXPECT_EQ(ps->particleCount(), s.count) << "at " << s.at;
        EXPECT_EQ(ps->isEmitting(), s.emitting) << "at " << s.at;
        EXPECT_EQ(ps->isPlaying(), s.playing) << "at " << s.at;
    }
    EXPECT_FALSE(ps->gameObject().activeSelf()) << "the stop action switched it off";
}

TEST(ParticleSystemTest, BurstsWithRandomLifetimesAreTheSameEveryRun) {
    // Each run has a world of its own, so equal results mean the random lifetimes do not depend on
    // what ran before.
    auto run = [] {
        test::TestWorld tw{0.05};
        auto* ps = GameObject::Create("Spark")->AddComponent<ParticleSystem>();
        ps->main.loop = false;
        ps->main.duration = 1;
        ps->main.startLifetime = MinMaxCurve(0.5f, 1.5f);
        ps->main.stopAction = ParticleSystemStopAction::Destroy;
        ps->emission.rateOverTime = 0;
        ps->emission.bursts = {ParticleBurst{0, 100, 1, 0.01f}};
        // Turns false when the system destroys its object, after which ps must not be touched; -1
        // marks those frames.
        Ref<GameObject> ref(&ps->gameObject());
        std::vector<int> counts;
        // 40 frames are 2 s, enough for the longest lifetime of 1.5 s. Entry i is taken after i +
        // 1 frames: counts[8] at 0.45 s, counts[19] at 1 s, in the middle of the range of
        // lifetimes.
        for (int i = 0; i < 40; ++i) {
            tw.Step();
            counts.push_back(ref ? ps->particleCount() : -1);
        }
        return counts;
    };
    std::vector<int> counts = run();
    EXPECT_EQ(counts[0], 100) << "a burst at 0 fires in the first frame";
    EXPECT_EQ(counts[8], 100) << "nothing dies before 0.5 s";
    EXPECT_GT(counts[19], 0);
    EXPECT_LT(counts[19], 100);
    EXPECT_EQ(counts[39], -1) << "destroyed once the last particle died";
    EXPECT_EQ(run(), counts);
}

TEST(ParticleSystemTest, StopLetsParticlesLiveAndPlayRestarts) {
    test::TestWorld tw{0.05};
    auto* ps = GameObject::Create("Trail")->AddComponent<ParticleSystem>();
    auto* child = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    child->transform().SetParent(&ps->transform());
    ps->main.startLifetime = child->main.startLifetime = 1.0f;
    // Half a second, less than the lifetime of 1 s, so no particle has died when they are counted.
    tw.Step(10);
    ASSERT_TRUE(ps->isPlaying() && child->isEmitting());
    int alive = ps->particleCount();
    ps->Stop();
    EXPECT_FALSE(child->isEmitting()) << "children stop with it";
    tw.Step(2);
    EXPECT_EQ(ps->particleCount(), alive) << "none born, none old enough to die";
    // A stopped system still counts as playing while particles are left. The 20 frames that follow
    // are a full second, enough for the youngest to die.
    EXPECT_TRUE(ps->isPlaying());
    tw.Step(20);
    EXPECT_TRUE(ps->isStopped());
    ps->Play();
    tw.Step(4);
    EXPECT_GT(ps->particleCount(), 0);
    // Clearing takes the particles away at once, so the system is stopped without another step.
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
}

TEST(TrailRendererTest, AutodestructsOnceIdleForItsTime) {
    test::TestWorld tw{0.05};
    GameObject* go = GameObject::Create("Bolt");
    auto* trail = go->AddComponent<TrailRenderer>();
    // Not a multiple of the 0.05 s frame, so no point's age falls exactly on the limit.
    trail->time = 0.28f;
    trail->minVertexDistance = 0.25f;
    trail->autodestruct = true;
    Ref<GameObject> ref(go);
    for (int i = 0; i < 10; ++i) {
        go->transform().Translate({0.1f, 0, 0});
        tw.Step();
    }
    // 0.1 a frame and a point every 0.25 or more: points at 0.1, 0.4, 0.7 and 1.0, of which those
    // younger than 0.28 s are kept.
    EXPECT_EQ(trail->positionCount(), 2);
    // The newest point has the highest index. The oldest of the two left is 0.7, aged 0.15 s; the
    // one at 0.4 is 0.3 s old and gone.
    EXPECT_NEAR(trail->GetPosition(1).x, 1.0f, 1e-5f);
    // An index past the end gives zero rather than failing.
    EXPECT_EQ(trail->GetPosition(5), Vector3::zero());
    // Five frames bring the last point to 0.25 s, and two more to 0.35 s, past the limit.
    tw.Step(5);
    EXPECT_TRUE(ref) << "standing still, but the last point is not 0.28 s old yet";
    tw.Step(2);
    EXPECT_FALSE(ref);
}

TEST(TrailRendererTest, ClearStartsAfreshAndAddPositionAppends) {
    test::TestWorld tw{0.05};
    auto* trail = GameObject::Create("Ribbon")->AddComponent<TrailRenderer>();
    trail->autodestruct = true;
    tw.Step();
    trail->AddPosition({5, 0, 0});
    // The step has put down one point at the object's place, and the added one makes two.
    EXPECT_EQ(trail->positionCount(), 2);
    trail->Clear();
    // Clearing an autodestruct trail does not destroy it: it is still emitting and begins again at
    // the next step.
    EXPECT_EQ(trail->positionCount(), 0);
    tw.Step();
    EXPECT_EQ(trail->positionCount(), 1) << "the object's place starts the new trail";
    trail->emitting = false;
    tw.StepSeconds(5.1);
    // Looked up by name, because the trail pointer is no longer valid once the object is gone.
    EXPECT_EQ(tw.Find("Ribbon"), nullptr) << "no longer emitting, it empties and goes";
}

TEST(QualitySettingsTest, LevelsProfilesAndLimits) {
    test::TestWorld tw;
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);

    // This profile gives no name of its own, yet it is found as "Fast" below, after its file.
    tw.WriteContent(
        "Assets/Quality/Fast.json",
        R"({"type": "QualityProfile", "fields": {"shadows": "Disable", "masterTextureLimit": 2, "vSyncCount": 0}})");
    tw.WriteContent("Assets/Quality/Pretty.json",
                    R"({"type": "QualityProfile", "fields": {"name": "Pretty", "antiAliasing": 8}})");
    tw.WriteContent("Assets/Quality/Levels.json", R"({"type": "QualityLevels", "fields": {"levels":
        [{"asset": "Quality/Fast"}, {"asset": "Quality/Pretty"}], "defaultLevel": 1}})");
    tw.WriteContent("Assets/Quality/Bad.json",
                    R"({"type": "QualityProfile", "fields": {"antiAliasing": 3, "masterTextureLimit": 9}})");
    ASSERT_TRUE(QualitySettings::LoadLevels("Quality/Levels")) << tw.log().Text();
    // The loaded list replaces the three built-in levels, and its defaultLevel picks the second
    // profile.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(QualitySettings::antiAliasing(), 8);

    ASSERT_TRUE(QualitySettings::SetQualityLevelByName("Fast"));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(QualitySettings::masterTextureLimit(), 2);
    EXPECT_EQ(QualitySettings::vSyncCount(), 0);
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::Disable);

    // Only levels 0 and 1 exist now. The request is refused with a warning and the current level
    // stays.
    QualitySettings::SetQualityLevel(7);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_TRUE(tw.log().Contains("no quality level 7", LogLevel::Warning));

    auto levels = QualitySettings::levels();
    // A profile can be put in use directly, without going through a level number.
    QualitySettings::SetRenderProfile(levels->levels[1]);
    EXPECT_EQ(QualitySettings::renderProfile()->name, "Pretty");
    // The setters bring a bad value into range, -4 to 0 and 5 to 4, whereas loading a profile with
    // bad values fails.
    QualitySettings::SetMasterTextureLimit(-4);
    EXPECT_EQ(QualitySettings::masterTextureLimit(), 0);
    QualitySettings::SetAntiAliasing(5);
    EXPECT_EQ(QualitySettings::antiAliasing(), 4);

    std::vector<ContentError> errors;
    EXPECT_EQ(tw.content().LoadAsset("Quality/Bad", errors), nullptr);
    // One error for each of the two bad fields, so loading does not stop at the first.
    EXPECT_EQ(errors.size(), 2u);
}

TEST(ApplicationTest, QuitIsARequestTheRunnerSees) {
    test::TestWorld tw;
    EXPECT_FALSE(Application::quitRequested());
    Application::SetTargetFrameRate(60);
    Application::Quit();
    // Asking again changes nothing, and the log gets its line only once.
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(tw.log().Count("Application.Quit"), 1);
    EXPECT_TRUE(Application::isMobilePlatform());
}

} // namespace
