/*
 * Checks that PresetChanger picks one preset and puts its fog material and building meshes into
 * the scene. The fixture builds a fog plane, three groups of buildings and three presets; the
 * tests then set the selection fields and apply them, either by calling SetPreset or by letting
 * the first frame or an enabling do it. The outcome is read back from the renderer and the mesh
 * filters.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestWorld.h"
#include "game/GameTypes.h"
#include "game/scenery/PresetChanger.h"

namespace game::test {
namespace {

using namespace engine;

// Three presets: fog materials and the meshes of the three building groups, four buildings each.
struct PresetScene : ::testing::Test {
    engine::test::TestWorld tw;
    std::shared_ptr<Mesh> cube = Mesh::Primitive(PrimitiveType::Cube),
                          sphere = Mesh::Primitive(PrimitiveType::Sphere),
                          capsule = Mesh::Primitive(PrimitiveType::Capsule);
    std::vector<std::shared_ptr<Material>> fogs;
    PresetChanger* changer = nullptr;
    GameObject* fog = nullptr;

    // The fog starts without a material and the buildings without meshes, so a null read back
    // later means that nothing was applied there.
    PresetScene() {
        RegisterGameTypes();
        for (const char* name : {"Dusk", "DuskThin", "Night", "Morning"})
            fogs.push_back(Material::Create(name));
        fog = GameObject::Create("Fog");
        fog->AddComponent<MeshRenderer>();
        changer = GameObject::Create("Atmosphere")->AddComponent<PresetChanger>();
        changer->fogHorizontal = fog;
        for (auto* group : {&changer->buildingGroup1, &changer->buildingGroup2, &changer->buildingGroup3})
            for (int i = 0; i < 4; ++i) {
                GameObject* b = GameObject::Create("Building");
                b->AddComponent<MeshFilter>();
                group->emplace_back(b);
            }
        PresetGroup dusk, night, morning;
        // The presets differ in how they choose a mesh for the first group: dusk draws at random,
        // night uses the fixed index 1, which is the cube, and morning has a single mesh. Dusk
        // alone has two fog materials and meshes for the second group.
        dusk._fogMaterialPresets = {fogs[0], fogs[1]};
        dusk._building1Meshes = {cube, sphere};
        dusk.isBuildingMeshes1Random = true;
        dusk._building2Meshes = {capsule};
        night._fogMaterialPresets = {fogs[2]};
        night._building1Meshes = {capsule, cube, sphere};
        night.buildingMesh1Id = 1;
        morning._fogMaterialPresets = {fogs[3]};
        morning._building1Meshes = {sphere};
        changer->_presetGroups = {dusk, night, morning};
    }

    std::shared_ptr<Mesh> MeshOf(const std::vector<Ref<GameObject>>& group, size_t i) {
        return group[i]->GetComponent<MeshFilter>()->mesh();
    }
    std::shared_ptr<Material> FogMaterial() { return fog->GetComponent<Renderer>()->sharedMaterial(); }
    // What the player sees: the preset, the fog's material and every building's mesh.
    std::vector<const void*> Look() {
        // The preset id is stored as a pointer value so that one vector comparison covers the
        // whole look: the id, the fog material and twelve meshes, fourteen entries in all.
        std::vector<const void*> look{
            reinterpret_cast<const void*>(static_cast<intptr_t>(changer->choosenPresetId)),
            FogMaterial().get()};
        for (auto* group : {&changer->buildingGroup1, &changer->buildingGroup2, &changer->buildingGroup3})
            for (size_t i = 0; i < group->size(); ++i) look.push_back(MeshOf(*group, i).get());
        return look;
    }
};

TEST_F(PresetScene, ASeedGivesTheSameLookEveryTime) {
    changer->isRandom = true;
    std::set<int> presets;
    for (int seed = 1; seed <= 12; ++seed) {
        Random::InitState(seed);
        changer->SetPreset();
        const auto first = Look();
        presets.insert(changer->choosenPresetId);
        // The first call has used up random numbers, so the seed must be set again for the second
        // call to draw the same ones.
        Random::InitState(seed);
        changer->SetPreset();
        EXPECT_EQ(Look(), first) << "seed " << seed;
    }
    EXPECT_EQ(presets.size(), 3u) << "the seeds reach every preset";
}

TEST_F(PresetScene, TheLookIsAppliedBeforeTheFirstFrame) {
    // A single id leaves no choice: preset 1 is night, with fogs[2] and the cube for the first
    // group.
    changer->randomPresetIds = {1};
    tw.Step();
    EXPECT_EQ(changer->choosenPresetId, 1);
    EXPECT_EQ(FogMaterial(), fogs[2]);
    EXPECT_TRUE(fog->activeSelf());
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(MeshOf(changer->buildingGroup1, i), cube) << "the fixed index 1";
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(MeshOf(changer->buildingGroup2, i), nullptr) << "a preset without meshes leaves them";
}

TEST_F(PresetScene, WithoutRandomOrIdsThePresetIsTheFirst) {
    changer->SetPreset();
    EXPECT_EQ(changer->choosenPresetId, 0);
    // Dusk offers two fog materials, and either is a valid result here because no seed is set.
    EXPECT_TRUE(FogMaterial() == fogs[0] || FogMaterial() == fogs[1]);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(MeshOf(changer->buildingGroup2, i), capsule);
}

TEST_F(PresetScene, AFixedMeshIndexPastTheMeshesDrawsOnePerBuilding) {
    // Night has three meshes, so index 5 fits none of them and a mesh is drawn for each building
    // instead. Four seeds with four buildings give sixteen draws to meet all three meshes, and the
    // exact set comparison would also fail on a building left without one.
    changer->_presetGroups[1].buildingMesh1Id = 5;
    changer->randomPresetIds = {1};
    std::set<Mesh*> seen;
    for (int seed = 1; seed <= 4; ++seed) {
        Random::InitState(seed);
        changer->SetPreset();
        for (size_t i = 0; i < 4; ++i) seen.insert(MeshOf(changer->buildingGroup1, i).get());
    }
    EXPECT_EQ(seen, (std::set<Mesh*>{capsule.get(), cube.get(), sphere.get()}));
}

TEST_F(PresetScene, InactiveFogHidesThePlaneWhateverThePreset) {
    changer->isFogActive = false;
    changer->isRandom = true;
    for (int seed = 1; seed <= 6; ++seed) {
        // Switched on again before each call, so that the check below shows this call hid the fog
        // and not an earlier one.
        fog->SetActive(true);
        Random::InitState(seed);
        changer->SetPreset();
        EXPECT_FALSE(fog->activeSelf());
        EXPECT_EQ(FogMaterial(), nullptr);
    }
}

TEST_F(PresetScene, APresetThatIsNotThereIsReportedAndChangesNothing) {
    // Three presets have the ids 0 to 2, so 7 matches none of them.
    changer->randomPresetIds = {7};
    tw.Step();
    EXPECT_EQ(tw.log().Count(LogLevel::Warning), 1) << tw.log().Text();
    EXPECT_NE(tw.log().Text().find("PresetChanger on 'Atmosphere' has no preset 7"), std::string::npos);
    EXPECT_EQ(FogMaterial(), nullptr);
    // With an empty list a random choice has nothing to draw from. The log is cumulative, so this
    // second warning brings the count to 2.
    changer->_presetGroups.clear();
    changer->isRandom = true;
    changer->SetPreset();
    EXPECT_EQ(tw.log().Count(LogLevel::Warning), 2) << "no presets at all";
}

TEST_F(PresetScene, IsEnableOnAppliesAgainOnEveryEnabling) {
    changer->randomPresetIds = {2};
    // The first frame applies the preset once, so that whatever changes afterwards comes from the
    // enabling alone.
    tw.Step();
    auto other = Material::Create("Other");
    for (bool again : {false, true}) {
        changer->isEnableOn = again;
        // A foreign material makes a new application visible: it stays while isEnableOn is false
        // and gives way to morning's fogs[3] once it is true.
        fog->GetComponent<Renderer>()->SetMaterial(other);
        changer->SetEnabled(false);
        changer->SetEnabled(true);
        EXPECT_EQ(FogMaterial(), again ? fogs[3] : other) << again;
    }
}

} // namespace
} // namespace game::test
