#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeIdentity.h"
#include "game/scenery/PresetGroup.h"

namespace game {

enum class FogType : int32_t { Horizontal = 0 };

// Dresses the level in one of its atmosphere presets, drawn by the game's seeded random numbers:
// the fog plane's material and the backdrop buildings' meshes. Once before the first frame, and
// on every enabling when isEnableOn is set.
class PresetChanger : public engine::Component {
public:
    FogType fogType = FogType::Horizontal;
    engine::Ref<engine::GameObject> fogHorizontal;
    bool isFogActive = true;
    std::vector<engine::Ref<engine::GameObject>> buildingGroup1;
    std::vector<engine::Ref<engine::GameObject>> buildingGroup2;
    std::vector<engine::Ref<engine::GameObject>> buildingGroup3;
    std::vector<PresetGroup> _presetGroups;
    bool isRandom = false;
    int choosenPresetId = 0;
    std::vector<int> randomPresetIds;
    bool isEnableOn = false;

    void OnEnable() override;
    void Start() override;
    void SetPreset();

    static void Reflect(engine::TypeBuilder<PresetChanger>& t);

private:
    void ApplyFog(const PresetGroup& preset);
};

} // namespace game
