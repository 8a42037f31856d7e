#pragma once

#include <string>

#include "engine/core/TypeIdentity.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// A picture by sprite name (content/Assets/Sprites/<name>.png, tinted by the colour; none draws the
// colour alone), optionally filled part-way (health bars, timers).
//   {"type": "Image", "fields": {"sprite": "HealthBar", "type": "Filled", "fillAmount": 1}}
class Image : public Graphic {
public:
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // 0 to 1; values outside are clamped.
    float fillAmount() const;
    void SetFillAmount(float amount);

    static void Reflect(TypeBuilder<Image>& t);

private:
    float fillAmount_ = 1;
};

} // namespace engine
