#include "tests/game/dance/DanceFixture.h"

#include <algorithm>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIRect.h"
#include "game/dance/HeartMeter.h"
#include "game/ui/UIManager.h"

namespace game::test {
namespace {

using engine::GameObject;
using engine::Image;
using engine::UIRect;
using engine::Vector2;

// An unfilled image keeps its default type, and the heart test relies on that: the back block has
// to remain ImageType::Simple.
Image* AddImage(GameObject& go, bool filled) {
    Image* image = go.AddComponent<Image>();
    if (filled) image->type = engine::ImageType::Filled;
    return image;
}

// A heart 140 high split in sevenths: a tip block at the bottom seventh, a band over the fifth and
// sixth and a lobe at the top; the dark back behind is not a filled image.
struct HeartBlocks : GameFixture {
    GameObject* heart = GameObject::Create("Heart");
    Image* meter = AddImage(*heart, true);
    Image *tip = nullptr, *band = nullptr, *lobe = nullptr, *back = nullptr;

    HeartBlocks() {
        UIRect* area = heart->AddComponent<UIRect>();
        // At 140 high each seventh is 20 units, so Tip spans 0 to 20, Band 80 to 120 and Lobe 120
        // to 140.
        area->sizeDelta = {90, 140};
        heart->AddComponent<Dancer::HeartMeter>();
        tip = Block("Tip", 0, 1, true);
        band = Block("Band", 4, 6, true);
        lobe = Block("Lobe", 6, 7, true);
        back = Block("Back", 0, 7, false);
    }
    Image* Block(const char* name, float from, float to, bool filled) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetParent(&heart->transform(), false);
        UIRect* r = go->AddComponent<UIRect>();
        // The anchors stretch the block between two sevenths of the heart; with the zero sizeDelta
        // below, its rectangle is exactly that span.
        r->anchorMin = {0, from / 7};
        r->anchorMax = {1, to / 7};
        r->sizeDelta = {0, 0};
        return AddImage(*go, filled);
    }
};

struct HeartCase {
    float fill;
    int origin;
    float tip, band, lobe;
};

// The blocks are 20, 40 and 20 high and as wide as each other: a fill of 0.25 is the whole tip.
TEST_F(HeartBlocks, TheBlocksFillUpToTheLineThatLeavesTheMetersShareOfTheirAreaFilled) {
    const HeartCase cases[] = {
        {1, 0, 1, 1, 1},         {0, 0, 0, 0, 0},     {0.5f, 0, 1, 0.5f, 0}, {0.125f, 0, 0.5f, 0, 0},
        {0.875f, 0, 1, 1, 0.5f}, {0.75f, 1, 0, 1, 1}, // from the top: the tip fills last
    };
    for (const HeartCase& c : cases) {
        meter->fillOrigin = c.origin;
        meter->SetFillAmount(c.fill);
        tw.Step();
        SCOPED_TRACE(testing::Message() << "fill " << c.fill << " origin " << c.origin);
        EXPECT_NEAR(tip->fillAmount(), c.tip, 1e-3f);
        EXPECT_NEAR(band->fillAmount(), c.band, 1e-3f);
        EXPECT_NEAR(lobe->fillAmount(), c.lobe, 1e-3f);
        EXPECT_EQ(tip->fillOrigin, c.origin);
        EXPECT_EQ(back->type, engine::ImageType::Simple);
        EXPECT_EQ(back->fillAmount(), 1) << "the back stays whole";
    }
}

// A step up beats the heart bigger than it was authored and glows its filled blocks, a step down
// shrinks it; it settles back after the beat, and at 0.3 or under the blocks flash white.
TEST_F(HeartBlocks, EveryStepBeatsTheHeartAndALowOneFlashes) {
    heart->transform().SetLocalScale({2, 2, 1});
    const engine::Color red{0.9f, 0.2f, 0.3f, 1};
    band->color = red;
    meter->SetFillAmount(0.5f);
    tw.Step();
    auto* beat = heart->GetComponent<Dancer::HeartMeter>();
    auto scaleAfter = [&](float fill, float seconds) {
        meter->SetFillAmount(fill);
        float most = 0, least = 100;
        for (double t = 0; t < seconds; t += 0.02) {
            tw.Step();
            most = std::max(most, heart->transform().localScale().x);
            least = std::min(least, heart->transform().localScale().x);
        }
        return std::pair{most, least};
    };
    const auto [upMost, upLeast] = scaleAfter(0.6f, 0.15);
    EXPECT_GT(upMost, 2.3f) << "beats up from its own scale";
    EXPECT_GT(band->color.g, red.g) << "glows mid-beat";
    tw.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(heart->transform().localScale().x, 2) << "settles";
    EXPECT_EQ(band->color, red);
    const auto [downMost, downLeast] = scaleAfter(0.5f, 0.4);
    EXPECT_LT(downLeast, 1.9f) << "shrinks on a step down";
    EXPECT_LE(downMost, 2);

    meter->SetFillAmount(0.3f);
    tw.Step();
    EXPECT_TRUE(beat->Warning());
    EXPECT_EQ(band->color, (engine::Color{1, 1, 1, 1})) << "the flash starts on";
    tw.StepSeconds(0.2);
    EXPECT_EQ(band->color, red) << "and goes off within the third of a second";
}

// The duel's parts of the HUD, under its root as the root object carries them: two bars in their
// frames, the rival's portrait, and the damage button, hidden until a duel shows it.
struct DanceHudParts : DanceFixture {
    DanceHudParts() {
        tw.WriteContent("Resources/ZunoPrefab.json", R"({"name": "ZunoPrefab", "components": [
            {"type": "ZunoPrefab", "fields": {"gameData": {"asset": "Data/GameDatas"}, "gameConfig": {"asset": "Config/GameConfig"}, "gameUI": {"ref": "#ui"}}},
            {"type": "StartOperations", "fields": {"gameData": {"asset": "Data/GameDatas"}, "gameConfig": {"asset": "Config/GameConfig"}}}],
            "children": [{"id": "ui", "name": "GameUI", "active": false, "components": [{"type": "UIManager", "fields": {
                "characterHealthBarImage": {"ref": "#you"}, "opponentHealthBarImage": {"ref": "#rival"},
                "opponentIcon": {"ref": "#portrait"}, "damageIndicatorStopButton": {"ref": "#damage"},
                "handPointerMovementDrag": {"ref": "#drag"}, "handPointerMovementswipe": {"ref": "#swipe"}}}],
              "children": [
                {"name": "PlayerHealth", "children": [{"id": "you", "name": "Fill", "components": [{"type": "Image"}]}]},
                {"name": "OpponentHealth", "children": [{"id": "rival", "name": "Fill", "components": [{"type": "Image"}]}]},
                {"id": "portrait", "name": "Portrait", "components": [{"type": "Image"}]},
                {"id": "damage", "name": "Damage", "active": false, "components": [{"type": "Button"}]},
                {"id": "drag", "name": "DragHint"}, {"id": "swipe", "name": "SwipeHint"}]}]})");
        tw.WriteContent("Scenes/Menu.json", R"({"objects": []})");
    }
    // Dereferences the lookup without a check, so the name must be one of the HUD's children in
    // the prefab above.
    GameObject& Part(const char* name) { return Hud()->transform().Find(name)->gameObject(); }
};

TEST_F(DanceHudParts, TheDanceHidesTheDuelPartsAndGivesBackWhatItHid) {
    StartDance();
    const char* const duel[] = {"PlayerHealth", "OpponentHealth", "Portrait"};
    for (const char* part : duel) EXPECT_FALSE(Part(part).activeSelf()) << part;
    EXPECT_TRUE(Hud()->gameObject().activeSelf()) << "a bar's frame goes, not the HUD";
    // The configuration's drag controls show the drag hint at the level start; the dance swipes.
    EXPECT_FALSE(Part("DragHint").activeSelf());
    EXPECT_TRUE(Part("SwipeHint").activeSelf());

    // Loading the empty scene ends the dance while the HUD lives on, so its parts can still be
    // looked up afterwards.
    ASSERT_TRUE(tw.LoadScene("Menu"));
    tw.Step();
    for (const char* part : duel) EXPECT_TRUE(Part(part).activeSelf()) << part;
    EXPECT_FALSE(Part("Damage").activeSelf()) << "hidden before the dance, so not the dance's to show";
    EXPECT_FALSE(Part("SwipeHint").activeSelf()) << "the configured hint is back";
}

TEST_F(DanceFixture, TheDancesOwnHudStepsAsideForThePauseMenuAndTheLevelEndPanels) {
    StartDance();
    UIManager* hud = Hud();
    GameObject* gauge = &tw.Find("DanceHud")->transform().Find("Gauge")->gameObject();
    for (engine::Ref<engine::Animator>* slot :
         {&hud->pauseAnimator, &hud->levelCompletedAnimator, &hud->gameOverAnimator}) {
        GameObject* panel = GameObject::Create("Panel");
        panel->transform().SetParent(&hud->transform(), false);
        *slot = panel->AddComponent<engine::Animator>();
        // The new panel is active from its creation, so one step with it in the slot hides the
        // gauge. Each panel is inactive again before the next slot is filled, so every slot is
        // tested alone.
        tw.Step();
        EXPECT_FALSE(gauge->activeSelf()) << "under a panel";
        panel->SetActive(false);
        tw.Step();
        EXPECT_TRUE(gauge->activeSelf()) << "back once the panel goes";
    }
}

} // namespace
} // namespace game::test
