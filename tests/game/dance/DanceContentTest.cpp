#include <algorithm>
#include <filesystem>

#include "engine/audio/AudioWorld.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSimulator.h"
#include "engine/input/InputWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/dance/HeartMeter.h"
#include "game/dance/Relationship.h"
#include "game/dance/SwipeController.h"
#include "tests/game/GameFixture.h"

namespace game::test {
namespace {

using namespace engine;

// The shipped dance, as the level order reaches it.
struct DanceContent : GameFixture {
    InputSimulator input{tw.world()};
    ZunoInput::SwipeController* swipe = nullptr;
    Dancer::Relationship* meter = nullptr;

    DanceContent() { tw.UseContent(std::filesystem::path(ZUNO_SOURCE_DIR) / "content"); }

    void StartDance() {
        GameManager::levelToStart = 4;
        ASSERT_NE(StartLevel(), nullptr) << tw.log().Text();
        tw.Step();
        swipe = FindObjectOfType<ZunoInput::SwipeController>();
        meter = FindObjectOfType<Dancer::Relationship>();
        ASSERT_TRUE(swipe && meter && swipe->leftDancer && swipe->rightDancer);
    }
    // How much of the heart's drawn blocks shows filled, from 0 to 1: what the player sees of the meter.
    float FilledShare() {
        float filled = 0, whole = 0;
        for (const Image* block : tw.Find("Heart")->GetComponentsInChildren<Image>(true)) {
            if (block->type != ImageType::Filled || !block->GetComponent<UIRect>()) continue;
            const Rect r = block->GetComponent<UIRect>()->ScreenRect();
            if (block->GetComponent<Dancer::HeartMeter>()) continue;
            filled += r.width * r.height * block->fillAmount();
            whole += r.width * r.height;
        }
        return whole > 0 ? filled / whole : 0;
    }
    // Whether a sound effect played this clip.
    bool Played(std::string_view clip) {
        for (const AudioPlay& p : AudioWorld::For(tw.world()).plays())
            if (p.source.rfind("SFX", 0) == 0 && p.clip == clip) return true;
        return false;
    }
    // A finger down in the middle of the screen, then held this far right of it (left when negative).
    void Hold(float offset, double seconds) {
        input.MoveTouch(0, {540 + offset, 900});
        tw.StepSeconds(seconds);
    }
};

// The corners of the box every shape of a dancer is drawn in (a capsule stands two units tall).
std::vector<Vector3> BodyCorners(const Transform& dancer) {
    std::vector<Vector3> corners;
    for (const MeshRenderer* r : dancer.gameObject().GetComponentsInChildren<MeshRenderer>()) {
        const Transform& t = r->transform();
        const MeshFilter* f = r->GetComponent<MeshFilter>();
        const bool capsule = f && f->primitive() == PrimitiveType::Capsule;
        const Vector3 half = Vector3::Scale(t.lossyScale(), {0.5f, capsule ? 1.0f : 0.5f, 0.5f});
        for (float x : {-1.0f, 1.0f})
            for (float y : {-1.0f, 1.0f})
                for (float z : {-1.0f, 1.0f})
                    corners.push_back(t.position() + Vector3::Scale(half, {x, y, z}));
    }
    return corners;
}

// Held apart, the dancers reach the widest the control allows (12 apart); the camera that draws
// the scene keeps both of them whole on the portrait screen all the way down the course.
TEST_F(DanceContent, BothDancersStayOnScreenAtTheirWidest) {
    StartDance();
    input.BeginTouch(0, {540, 900});
    tw.Step();
    for (int i = 0; i < 6 && !GameManager::levelFinished; ++i) {
        Hold(-100, 1);
        ASSERT_FLOAT_EQ(swipe->GetDancerDistance(), 12);
        const Camera* cam = Camera::main();
        ASSERT_NE(cam, nullptr);
        for (const Transform* dancer : {swipe->leftDancer.get(), swipe->rightDancer.get()}) {
            const std::vector<Vector3> corners = BodyCorners(*dancer);
            ASSERT_FALSE(corners.empty()) << dancer->gameObject().name << " is drawn";
            for (const Vector3& c : corners) {
                const Vector3 v = cam->WorldToViewportPoint(c);
                EXPECT_GT(v.z, 0) << dancer->gameObject().name << " in front of the camera";
                EXPECT_TRUE(v.x > 0.04f && v.x < 0.96f && v.y > 0.02f && v.y < 0.98f)
                    << dancer->gameObject().name << " corner " << c.x << ", " << c.y << ", " << c.z
                    << " shows at " << v.x << ", " << v.y << " after " << i + 1 << " s";
            }
        }
    }
}

// A replayed hold: nearly five seconds apart drain the heart low, then two seconds together win a
// good part of it back, and the heart shows it in its fill, its beat and its glow. Measured from
// where the meter stands once the dancers are back within the allowed distance.
TEST_F(DanceContent, TwoSecondsHeldTogetherRefillTheHeartVisibly) {
    StartDance();
    constexpr int kApart = 240, kTogether = 100; // frames of 0.02 s
    auto hold = std::make_shared<InputScript>();
    hold->At(0).BeginTouch(0, {540, 900});
    for (int f = 1; f <= kApart + kTogether; ++f)
        hold->At(f).MoveTouch(0, {f <= kApart ? 440.0f : 640.0f, 900});
    InputWorld::For(tw.world()).Replay(hold);
    const auto* heart = FindObjectOfType<Dancer::HeartMeter>();
    ASSERT_NE(heart, nullptr);
    const Image* row = tw.Find("Heart")->transform().Find("Fill/Row2")->GetComponent<Image>();

    bool warned = false;
    for (int f = 0; f <= kApart; ++f) {
        tw.Step();
        warned = warned || heart->Warning();
    }
    EXPECT_LE(meter->CurrentRelationshipScore(), 30) << "most of four seconds past the grace time apart";
    EXPECT_TRUE(warned) << "the heart warns once it is low";
    EXPECT_TRUE(Played("DanceApart"));
    EXPECT_TRUE(Played("HeartLow"));

    float lowest = meter->CurrentRelationshipScore(), lowestShare = FilledShare(), biggest = 1;
    bool glowed = false;
    for (int f = 0; f < kTogether; ++f) {
        tw.Step();
        lowest = std::min(lowest, meter->CurrentRelationshipScore());
        lowestShare = std::min(lowestShare, FilledShare());
        biggest = std::max(biggest, heart->BeatScale());
        glowed = glowed || (!heart->Warning() && row->color.g > 0.4f);
    }
    ASSERT_LT(swipe->GetDancerDistance(), meter->turnOffDistance) << "together";
    EXPECT_GE(meter->CurrentRelationshipScore() - lowest, 30) << "two seconds together";
    EXPECT_GE(FilledShare() - lowestShare, 0.3f) << "the filled part of the drawn heart grows";
    EXPECT_GT(biggest, 1.15f) << "the heart beats as it fills";
    EXPECT_TRUE(glowed) << "the filled blocks glow as it fills";
    EXPECT_FALSE(heart->Warning()) << "no longer low";
    EXPECT_TRUE(Played("DanceTogether"));
    EXPECT_TRUE(Played("HeartFill"));
    EXPECT_FALSE(GameManager::levelFinished) << "still on the course";
}

// Held apart the whole way, the heart runs empty before the line and the dance is lost there;
// held together, it is won.
class DanceContentFinish : public DanceContent, public ::testing::WithParamInterface<bool> {};

TEST_P(DanceContentFinish, TheDanceIsLostOnTheLineWithAnEmptyHeartAndWonWithAnyLeft) {
    const bool apart = GetParam();
    StartDance();
    input.BeginTouch(0, {540, 900});
    tw.Step();
    Hold(apart ? -100.0f : 100.0f, 9);
    ASSERT_TRUE(GameManager::levelFinished);
    EXPECT_EQ(meter->CurrentRelationshipScore() <= 0, apart);
    EXPECT_EQ(Count("GameOver(1)"), apart ? 1 : 0);
    EXPECT_EQ(Played("DanceLost"), apart);
    EXPECT_EQ(Played("DanceWon"), !apart);
    EXPECT_EQ(Played("Cheer"), !apart);
}

INSTANTIATE_TEST_SUITE_P(Shipped, DanceContentFinish, ::testing::Values(true, false), [](const auto& info) {
    return std::string(info.param ? "HeldApart" : "HeldTogether");
});

} // namespace
} // namespace game::test
