#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/QualityLevels.h"
#include "engine/render/QualityProfile.h"

namespace engine {

// The running world's render quality: a level chosen from a list of profiles (the built-in Low,
// Medium, High until content gives its own), or a profile applied directly, plus the texture limit,
// vertical sync and anti-aliasing that applying a profile sets and that may be changed after.
class QualitySettings {
public:
    QualitySettings() = delete;

    // Applies the list's default level; null brings back the built-in list.
    static void SetLevels(std::shared_ptr<QualityLevels> levels);
    // From an asset of the world's content; false, with the error logged, when it does not load.
    static bool LoadLevels(std::string_view assetPath);
    static std::shared_ptr<QualityLevels> levels();
    static std::vector<std::string> names();

    static int GetQualityLevel();
    // An index outside the list is refused with a warning.
    static void SetQualityLevel(int index);
    static bool SetQualityLevelByName(std::string_view name);

    // The profile applied last, by level or directly.
    static std::shared_ptr<QualityProfile> renderProfile();
    // A null profile is refused with a warning.
    static void SetRenderProfile(std::shared_ptr<QualityProfile> profile);

    // Mipmap levels skipped, 0 (full resolution) to 3.
    static int masterTextureLimit();
    static void SetMasterTextureLimit(int limit);
    // Frames per vertical blank, 0 (off) to 4.
    static int vSyncCount();
    static void SetVSyncCount(int count);
    // 0, 2, 4 or 8 samples; other numbers go to the nearest of those.
    static int antiAliasing();
    static void SetAntiAliasing(int samples);
    static ShadowQuality shadows();
    static float shadowDistance();
    static float renderScale();
};

} // namespace engine
