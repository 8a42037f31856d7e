/*
 * Loads the shipped duel levels from the source tree's own content and checks how the town around
 * the ring is dressed: the drawn preset, its mist and building shapes, the fans' seats and the
 * lights. Start() fixes the level and the random seed before loading, so a look can be reproduced,
 * and Look() flattens the result into strings that two runs can compare. A last test plays one
 * duel to its end and checks what the camera shows.
 */
#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "game/player/ZunoPlayerController.h"
#include "game/scenery/LightScript.h"
#include "game/scenery/PlacementManager.h"
#include "game/scenery/PresetChanger.h"
#include "game/ui/UIManager.h"
#include "tests/game/GameFixture.h"

namespace game::test {
namespace {

using namespace engine;

// The shipped duel levels with the town around the ring.
struct DuelDressing : GameFixture {
    // Replaces the small levels other tests write for themselves with the real content folder,
    // found through a path set at build time.
    DuelDressing() { tw.UseContent(std::filesystem::path(ZUNO_SOURCE_DIR) / "content"); }

    GameManager* Start(int level, int seed) {
        GameManager::levelToStart = level;
        // Seeded before the level starts, so that what is drawn while it loads comes from this
        // seed.
        Random::InitState(seed);
        return StartLevel();
    }
    // What the player sees of the dressing: the look, the mist's colour, every building's shape and
    // where the fans sit.
    std::vector<std::string> Look() {
        auto* changer = FindObjectOfType<PresetChanger>();
        auto* stand = FindObjectOfType<PlacementManager>();
        // An undressed level gives an empty list, which the caller has to rule out: two empty
        // looks would compare equal.
        if (!changer || !stand) return {};
        // The preset's id must stay first, because the seed test reads it as first[0].
        std::vector<std::string> look{
            std::to_string(changer->choosenPresetId),
            changer->fogHorizontal->GetComponent<Renderer>()->sharedMaterial()->name};
        for (auto* group : {&changer->buildingGroup1, &changer->buildingGroup2, &changer->buildingGroup3})
            for (const auto& b : *group) look.push_back(b->GetComponent<MeshFilter>()->mesh()->name);
        for (const auto& fan : stand->audiences) {
            const Vector3 p = fan->transform().position();
            // Height is left out: a fan's place is told by x and z alone.
            look.push_back(std::to_string(p.x) + "," + std::to_string(p.z));
        }
        return look;
    }
};

// The parameter is the level's number, handed to Start().
class EveryDuel : public DuelDressing, public ::testing::WithParamInterface<int> {};

TEST_P(EveryDuel, IsDressedWithALookItMayDrawAndTwoFansOnTwoSeats) {
    ASSERT_NE(Start(GetParam(), 7), nullptr);
    auto changers = FindObjectsOfType<PresetChanger>();
    ASSERT_EQ(changers.size(), 1u) << tw.log().Text();
    const PresetChanger& c = *changers[0];
    ASSERT_GE(c._presetGroups.size(), 3u);
    const auto& allowed = c.randomPresetIds;
    // With isRandom set any id passes; otherwise the drawn id has to be in the level's own list.
    EXPECT_TRUE(c.isRandom || std::find(allowed.begin(), allowed.end(), c.choosenPresetId) != allowed.end())
        << c.choosenPresetId;
    const PresetGroup& preset = c._presetGroups[static_cast<size_t>(c.choosenPresetId)];
    // Stops the test here if the mist is missing or hidden, as its renderer is read next.
    ASSERT_TRUE(c.fogHorizontal && c.fogHorizontal->activeInHierarchy());
    const auto& fogs = preset._fogMaterialPresets;
    EXPECT_NE(
        std::find(fogs.begin(), fogs.end(), c.fogHorizontal->GetComponent<Renderer>()->sharedMaterial()),
        fogs.end());
    // Pairs each building group with the meshes the chosen preset has for it. They are held by
    // pointer, so nothing is copied, and the search compares mesh pointers: a building must wear
    // the preset's own mesh object, not a lookalike.
    const std::pair<const std::vector<Ref<GameObject>>*, const std::vector<std::shared_ptr<Mesh>>*> groups[] =
        {{&c.buildingGroup1, &preset._building1Meshes},
         {&c.buildingGroup2, &preset._building2Meshes},
         {&c.buildingGroup3, &preset._building3Meshes}};
    for (const auto& [buildings, meshes] : groups) {
        // An empty group would pass the loop below without checking anything.
        ASSERT_FALSE(buildings->empty());
        for (const auto& b : *buildings)
            EXPECT_NE(std::find(meshes->begin(), meshes->end(), b->GetComponent<MeshFilter>()->mesh()),
                      meshes->end())
                << b->name << " wears a shape of another look";
    }

    auto* stand = FindObjectOfType<PlacementManager>();
    ASSERT_NE(stand, nullptr);
    ASSERT_EQ(stand->audienceCount, 2);
    // Collects seat numbers, not fans. Fans on seats 0 and 2 give {0, 2}; two fans sharing seat 1
    // give {1}, and a fan away from the first three seats adds nothing, so both mistakes leave
    // fewer than two.
    std::set<size_t> taken;
    for (int i = 0; i < stand->audienceCount; ++i) {
        const Vector3 at = stand->audiences[static_cast<size_t>(i)]->transform().position();
        for (size_t seat = 0; seat < 3; ++seat)
            if (Vector3::Distance(at, stand->places[seat]->transform().position()) < 1e-4f)
                taken.insert(seat);
    }
    EXPECT_EQ(taken.size(), 2u) << "two fans, two different seats among the first three";

    int flames = 0, blinks = 0;
    for (LightScript* l : FindObjectsOfType<LightScript>()) {
        // Every light script must have found its light, whichever kind it is.
        EXPECT_TRUE(l->_light) << l->gameObject().name;
        flames += l->flame;
        blinks += l->blink;
    }
    // At least one of each kind is required, which also proves that the loop above had scripts to
    // look at.
    EXPECT_GE(flames, 1);
    EXPECT_GE(blinks, 1);
    // Warnings fail the level as errors do, and the log is printed to show which.
    EXPECT_EQ(tw.log().Count(LogLevel::Warning) + tw.log().Count(LogLevel::Error), 0) << tw.log().Text();
}

// Makes a separate test of each shipped duel, so a failure names its level.
INSTANTIATE_TEST_SUITE_P(Shipped, EveryDuel, ::testing::ValuesIn(kShippedDuels));

TEST_F(DuelDressing, ASeedGivesTheSameLookAndSeedsReachSeveralLooks) {
    std::set<std::string> looks;
    for (int seed = 1; seed <= 6; ++seed) {
        // Each seed is started twice. The whole look must repeat, while across seeds only the
        // preset's id is collected, so differing fans alone do not count as another look.
        ASSERT_NE(Start(12, seed), nullptr);
        const auto first = Look();
        ASSERT_FALSE(first.empty());
        looks.insert(first[0]);
        ASSERT_NE(Start(12, seed), nullptr);
        EXPECT_EQ(Look(), first) << "seed " << seed;
    }
    // Two different presets among six seeds are enough to show that the seed reaches the draw.
    EXPECT_GE(looks.size(), 2u) << "every seed drew the same look";
}

// The level's end cut scene frames the winner from in front, the knocked-out rival in view, with
// the duel's buttons off the screen.
TEST_F(DuelDressing, TheFinishShowsTheWinnerFromTheFrontWithTheRival) {
    GameManager* gm = Start(1, 1);
    ASSERT_NE(gm, nullptr);
    // Decides the round for the player before the button is clicked; from there the duel runs on
    // to its finish by time alone.
    gm->winSide = 0;
    tw.StepSeconds(1.1);
    ASSERT_TRUE(Hud()->option2Button->Click());
    tw.StepSeconds(6); // the knock-out's 1.5 s of slow motion comes before the finish
    ASSERT_TRUE(GameManager::levelFinished) << tw.log().Text();
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const Transform& player = FindObjectOfType<ZunoPlayerController>()->transform();
    // The offset is flattened to the ground before it is normalized, so the camera's height does
    // not affect the angle. A dot product above 0.5 means within 60 degrees of where the player
    // faces.
    const Vector3 toCamera = camera->transform().position() - player.position();
    EXPECT_GT(Vector3::Dot(player.forward(), Vector3(toCamera.x, 0, toCamera.z).normalized()), 0.5f)
        << "the camera stands in front of the winner";
    GameObject* ring = GameObject::Find("Rival");
    ASSERT_NE(ring, nullptr);
    // The head is measured because the root of the rival need not move when the figure falls; a
    // low head shows that it is down.
    Transform* rival = ring->transform().Find("Figure/Hips/Spine/Head/HeadShape");
    ASSERT_NE(rival, nullptr);
    EXPECT_LT(rival->position().y, 0.6f) << "the rival is down";
    // The player is sampled 1 unit above the origin, the rival at the head. Viewport coordinates
    // run from 0 to 1, so these limits keep a margin of 5% at each edge. The z test is needed
    // because a point behind the camera can also project into that range.
    for (Vector3 at : {player.position() + Vector3(0, 1, 0), rival->position()}) {
        const Vector3 v = camera->WorldToViewportPoint(at);
        EXPECT_TRUE(v.z > 0 && v.x > 0.05f && v.x < 0.95f && v.y > 0.05f && v.y < 0.95f)
            << at.x << " " << at.y << " " << at.z << " shows at " << v.x << " " << v.y;
    }
    // Looks at the whole hierarchy, so buttons hidden through a parent count as hidden too.
    for (const Ref<Button>* b : {&Hud()->option1Button, &Hud()->option2Button, &Hud()->option3Button})
        EXPECT_FALSE((*b)->gameObject().activeInHierarchy());
}

} // namespace
} // namespace game::test
