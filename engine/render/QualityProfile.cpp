/*
 * Creates quality profiles and, after loading, fills in a missing name and reports out-of-range
 * settings. Reported values stay as they are.
 */
#include "engine/render/QualityProfile.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/reflect/ReadContext.h"

namespace engine {

std::shared_ptr<QualityProfile> QualityProfile::Create(std::string name) {
    auto p = std::make_shared<QualityProfile>();
    p->name = std::move(name);
    return p;
}

void QualityProfile::AfterLoad(ReadContext& ctx) {
    if (name.empty()) {
        const std::string& path = assetPath();
        // The name is what follows the last slash, so Quality/High gives High; a path without a
        // slash is used whole.
        auto slash = path.find_last_of('/');
        name = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    // Reports a failed test under its field and returns, so one load can list several bad
    // settings.
    auto check = [&](const char* field, bool ok, const char* expected) {
        if (ok) return;
        ReadContext::Scope s(ctx, field);
        ctx.Error(std::string("expected ") + expected);
    };
    // The same range that QualitySettings clamps to when it applies a profile.
    check("masterTextureLimit", masterTextureLimit >= 0 && masterTextureLimit <= 3, "0 to 3 mipmap levels");
    check("antiAliasing", antiAliasing == 0 || antiAliasing == 2 || antiAliasing == 4 || antiAliasing == 8,
          "0, 2, 4 or 8 samples");
    check("vSyncCount", vSyncCount >= 0 && vSyncCount <= 4, "0 to 4");
    check("pixelLightCount", pixelLightCount >= 0, "at least 0");
    check("shadowDistance", shadowDistance >= 0, "at least 0");
    // The test states what passes, so a NaN compares false and is reported; zero is refused as
    // well.
    check("renderScale", renderScale > 0 && renderScale <= 2, "a scale above 0, up to 2");
}

void QualityProfile::Reflect(TypeBuilder<QualityProfile>& t) {
    t.Field("name", &QualityProfile::name)
        .Field("shadows", &QualityProfile::shadows)
        .Field("shadowResolution", &QualityProfile::shadowResolution)
        .Field("shadowDistance", &QualityProfile::shadowDistance)
        .Field("masterTextureLimit", &QualityProfile::masterTextureLimit)
        .Field("antiAliasing", &QualityProfile::antiAliasing)
        .Field("vSyncCount", &QualityProfile::vSyncCount)
        .Field("pixelLightCount", &QualityProfile::pixelLightCount)
        .Field("lodBias", &QualityProfile::lodBias)
        .Field("renderScale", &QualityProfile::renderScale)
        .Field("softParticles", &QualityProfile::softParticles)
        .Field("hdr", &QualityProfile::hdr);
}

} // namespace engine
