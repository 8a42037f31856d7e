#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeIdentity.h"
#include "engine/ui/Image.h"

namespace game::Dancer {

// The heart drawn in blocks. The image on this object holds the meter's fill (the relationship
// writes it) and may be drawn clear; every filled block under it shows the part of itself that
// lies on the filled side of that fill line, so the heart as a whole fills from its tip up.
class HeartMeter : public engine::Component {
public:
    void Start() override;
    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<HeartMeter>& t);

private:
    // The filled blocks under the heart, as authored.
    std::vector<engine::Ref<engine::Image>> blocks_;
};

} // namespace game::Dancer
