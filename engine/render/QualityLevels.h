#pragma once

#include <memory>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/TypeIdentity.h"
#include "engine/render/QualityProfile.h"

namespace engine {

// The quality levels a player can choose from, lowest first, and the one a run starts with.
//   content/Assets/Quality/Levels.json: {"type": "QualityLevels", "fields": {"levels":
//    [{"asset": "Quality/Low"}, {"asset": "Quality/Medium"}, {"asset": "Quality/High"}], "defaultLevel": 2}}
class QualityLevels : public Asset {
public:
    std::vector<std::shared_ptr<QualityProfile>> levels;
    int defaultLevel = 0;

    // Low, Medium and High, starting at High: what a run has until content names its own.
    static std::shared_ptr<QualityLevels> BuiltIn();

    void AfterLoad(ReadContext& ctx) override;
    static void Reflect(TypeBuilder<QualityLevels>& t);
};

} // namespace engine
