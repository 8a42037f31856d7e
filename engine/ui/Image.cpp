/*
 * Keeps an image's fill between 0 and 1 on both writing and reading, and lists its fields for
 * reflection on top of the graphic's.
 */
#include "engine/ui/Image.h"

#include "engine/reflect/TypeBuilder.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

float Image::fillAmount() const {
    // The reflected field bypasses SetFillAmount, so 1.5 stored there reads as 1, and NaN as a
    // full image.
    return std::isfinite(fillAmount_) ? Mathf::Clamp01(fillAmount_) : 1.0f;
}

void Image::SetFillAmount(float amount) {
    if (std::isfinite(amount)) fillAmount_ = Mathf::Clamp01(amount);
}

void Image::Reflect(TypeBuilder<Image>& t) {
    t.Base<Graphic>()
        .Field("sprite", &Image::sprite, ContentKind::Sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillAmount", &Image::fillAmount_)
        .Method("SetFillAmount", &Image::SetFillAmount);
}

} // namespace engine
