/*
 * Builds the default list of quality levels and checks a list read from content. Problems go to
 * the read context by field, and the list itself is left as it was.
 */
#include "engine/render/QualityLevels.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/reflect/ReadContext.h"

namespace engine {

std::shared_ptr<QualityLevels> QualityLevels::BuiltIn() {
    auto list = std::make_shared<QualityLevels>();
    auto low = QualityProfile::Create("Low");
    low->shadows = ShadowQuality::Disable;
    low->masterTextureLimit = 1;
    low->renderScale = 0.75f;
    // Settings not named here keep the QualityProfile defaults, so Medium differs only in its
    // shadows.
    auto medium = QualityProfile::Create("Medium");
    medium->shadows = ShadowQuality::HardOnly;
    auto high = QualityProfile::Create("High");
    high->shadowResolution = ShadowResolution::High;
    high->antiAliasing = 4;
    high->hdr = true;
    list->levels = {low, medium, high};
    // An index into levels, so 2 starts at High.
    list->defaultLevel = 2;
    return list;
}

void QualityLevels::AfterLoad(ReadContext& ctx) {
    if (levels.empty()) {
        ReadContext::Scope s(ctx, "levels");
        ctx.Error("a list of quality levels needs at least one level");
        // Without levels no default index could be valid, so the range check is skipped.
        return;
    }
    for (size_t i = 0; i < levels.size(); ++i)
        if (!levels[i]) {
            // The index is nested under levels so that the error points at the entry.
            ReadContext::Scope s(ctx, "levels");
            ReadContext::Scope k(ctx, i);
            ctx.Error("a quality level cannot be null");
        }
    if (defaultLevel < 0 || defaultLevel >= static_cast<int>(levels.size())) {
        ReadContext::Scope s(ctx, "defaultLevel");
        ctx.Error("the default level " + std::to_string(defaultLevel) + " is not one of the " +
                  std::to_string(levels.size()) + " levels");
    }
}

void QualityLevels::Reflect(TypeBuilder<QualityLevels>& t) {
    t.Field("levels", &QualityLevels::levels).Field("defaultLevel", &QualityLevels::defaultLevel);
}

} // namespace engine
