#pragma once

#include <memory>
#include <vector>

#include "engine/core/TypeIdentity.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace game {

// One atmosphere: the fog materials and the meshes of the three groups of backdrop buildings.
struct PresetGroup {
    std::vector<std::shared_ptr<engine::Material>> _fogMaterialPresets;
    std::vector<std::shared_ptr<engine::Mesh>> _building1Meshes;
    std::vector<std::shared_ptr<engine::Mesh>> _building2Meshes;
    std::vector<std::shared_ptr<engine::Mesh>> _building3Meshes;
    bool isBuildingMeshes1Random = false;
    bool isBuildingMeshes2Random = false;
    bool isBuildingMeshes3Random = false;
    int buildingMesh1Id = 0;
    int buildingMesh2Id = 0;
    int buildingMesh3Id = 0;

    static void Reflect(engine::TypeBuilder<PresetGroup>& t);
};

} // namespace game
