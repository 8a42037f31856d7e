/*
 * Registers a preset's fields under their own names: the fog materials, then a mesh list, a random
 * flag and a mesh index for each building group.
 */
#include "game/scenery/PresetGroup.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

// The digit ties a set together: PresetChanger applies _building2Meshes, isBuildingMeshes2Random
// and buildingMesh2Id to buildingGroup2.
void PresetGroup::Reflect(engine::TypeBuilder<PresetGroup>& t) {
    t.Field("_fogMaterialPresets", &PresetGroup::_fogMaterialPresets)
        .Field("_building1Meshes", &PresetGroup::_building1Meshes)
        .Field("_building2Meshes", &PresetGroup::_building2Meshes)
        .Field("_building3Meshes", &PresetGroup::_building3Meshes)
        .Field("isBuildingMeshes1Random", &PresetGroup::isBuildingMeshes1Random)
        .Field("isBuildingMeshes2Random", &PresetGroup::isBuildingMeshes2Random)
        .Field("isBuildingMeshes3Random", &PresetGroup::isBuildingMeshes3Random)
        .Field("buildingMesh1Id", &PresetGroup::buildingMesh1Id)
        .Field("buildingMesh2Id", &PresetGroup::buildingMesh2Id)
        .Field("buildingMesh3Id", &PresetGroup::buildingMesh3Id);
}

} // namespace game
