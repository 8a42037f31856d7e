#pragma once

#include <memory>
#include <string>

#include "engine/content/Asset.h"
#include "engine/core/TypeIdentity.h"

namespace engine {

enum class ShadowQuality { Disable, HardOnly, All };
enum class ShadowResolution { Low, Medium, High, VeryHigh };

// One render-quality profile: what applying it sets. Headless, the values are kept and read back.
//   content/Assets/Quality/High.json: {"type": "QualityProfile", "fields": {"name": "High",
//    "shadows": "All", "antiAliasing": 4, "masterTextureLimit": 0, "renderScale": 1}}
class QualityProfile : public Asset {
public:
    std::string name; // the file's own name when left empty
    ShadowQuality shadows = ShadowQuality::All;
    ShadowResolution shadowResolution = ShadowResolution::Medium;
    float shadowDistance = 40;
    int masterTextureLimit = 0; // mipmap levels skipped: 0 full resolution, up to 3
    int antiAliasing = 0;       // samples: 0, 2, 4 or 8
    int vSyncCount = 1;         // 0 to 4
    int pixelLightCount = 1;
    float lodBias = 1;
    float renderScale = 1;
    bool softParticles = false;
    bool hdr = false;

    static std::shared_ptr<QualityProfile> Create(std::string name);

    void AfterLoad(ReadContext& ctx) override;
    static void Reflect(TypeBuilder<QualityProfile>& t);
};

} // namespace engine
