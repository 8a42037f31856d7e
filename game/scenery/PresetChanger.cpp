/*
 * Chooses one preset and applies it, first the fog and then the three building groups. SetPreset
 * does the choosing, ApplyFog handles the plane and ApplyBuildings runs once per group. Preset,
 * fog material and meshes are drawn from the same random numbers, so changing the order or number
 * of draws changes the look a given seed produces.
 */
#include "game/scenery/PresetChanger.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace game {

using namespace engine;

namespace {
// Uniform in [0, count); 0 when there is nothing to draw from.
int Draw(size_t count) {
    return Random::Range(0, static_cast<int>(count));
}

void ApplyBuildings(const std::vector<Ref<GameObject>>& buildings,
                    const std::vector<std::shared_ptr<Mesh>>& meshes, bool random, int id) {
    // With three meshes, a fixed id of 1 puts mesh 1 on every building, while an id of 5 makes
    // each building draw its own.
    for (const auto& building : buildings) {
        // A fixed index past the meshes falls back to a drawn one, building by building.
        const int index =
            random || id < 0 || id >= static_cast<int>(meshes.size()) ? Draw(meshes.size()) : id;
        // This has to come before the indexing below: for an empty list the index is 0, and there
        // is no element 0.
        if (meshes.empty()) continue;
        if (MeshFilter* filter = building ? building->GetComponent<MeshFilter>() : nullptr)
            filter->SetMesh(meshes[static_cast<size_t>(index)]);
    }
}
} // namespace

void PresetChanger::Reflect(TypeBuilder<PresetChanger>& t) {
    t.Field("fogType", &PresetChanger::fogType)
        .Field("fogHorizontal", &PresetChanger::fogHorizontal)
        .Field("isFogActive", &PresetChanger::isFogActive)
        .Field("buildingGroup1", &PresetChanger::buildingGroup1)
        .Field("buildingGroup2", &PresetChanger::buildingGroup2)
        .Field("buildingGroup3", &PresetChanger::buildingGroup3)
        .Field("_presetGroups", &PresetChanger::_presetGroups)
        .Field("isRandom", &PresetChanger::isRandom)
        .Field("choosenPresetId", &PresetChanger::choosenPresetId)
        .Field("randomPresetIds", &PresetChanger::randomPresetIds)
        .Field("isEnableOn", &PresetChanger::isEnableOn)
        .Method("SetPreset", &PresetChanger::SetPreset);
}

void PresetChanger::OnEnable() {
    if (isEnableOn) SetPreset();
}

void PresetChanger::Start() {
    SetPreset();
}

void PresetChanger::SetPreset() {
    // Both branches overwrite choosenPresetId. With isRandom every preset is equally likely;
    // without it the draw is among randomPresetIds, where a repeated id weighs more: {2, 2, 0}
    // gives preset 2 two times in three. An empty list gives preset 0.
    if (isRandom)
        choosenPresetId = Draw(_presetGroups.size());
    else
        choosenPresetId =
            randomPresetIds.empty() ? 0 : randomPresetIds[static_cast<size_t>(Draw(randomPresetIds.size()))];
    // Ids from the list may lie outside the presets, and with no presets even 0 does. The check
    // precedes every change, so a bad id leaves no half-applied look.
    if (choosenPresetId < 0 || choosenPresetId >= static_cast<int>(_presetGroups.size())) {
        Log::Warning("PresetChanger on '" + gameObject().name + "' has no preset " +
                     std::to_string(choosenPresetId) + " (it has " + std::to_string(_presetGroups.size()) +
                     "); the look stays as it is");
        return;
    }
    const PresetGroup& preset = _presetGroups[static_cast<size_t>(choosenPresetId)];
    ApplyFog(preset);
    ApplyBuildings(buildingGroup1, preset._building1Meshes, preset.isBuildingMeshes1Random,
                   preset.buildingMesh1Id);
    ApplyBuildings(buildingGroup2, preset._building2Meshes, preset.isBuildingMeshes2Random,
                   preset.buildingMesh2Id);
    ApplyBuildings(buildingGroup3, preset._building3Meshes, preset.isBuildingMeshes3Random,
                   preset.buildingMesh3Id);
}

void PresetChanger::ApplyFog(const PresetGroup& preset) {
    GameObject* fog = fogHorizontal.get();
    // Switching the fog off hides the plane and takes no random number for a material.
    if (!isFogActive) {
        if (fog) fog->SetActive(false);
        return;
    }
    const auto& materials = preset._fogMaterialPresets;
    // Drawn before the check below, so a missing plane does not shift the numbers that the
    // buildings draw afterwards.
    const int index = Draw(materials.size());
    if (fogType != FogType::Horizontal || !fog) return;
    fog->SetActive(true);
    // Without materials the plane is still shown and keeps the one it has.
    if (Renderer* renderer = fog->GetComponent<Renderer>(); renderer && !materials.empty())
        renderer->SetMaterial(materials[static_cast<size_t>(index)]);
}

} // namespace game
