#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Image.h"

namespace game::Dancer {

// The heart drawn in blocks. The image on this object holds the meter's fill (the relationship
// writes it) and may be drawn clear; the filled blocks under it fill from the heart's tip up to
// a line that leaves that share of their area filled: the tip is narrow, and a line at the fill's
// share of the height would show a low meter, and every step of it, as a sliver.
// A step of the meter shows on the heart as well as in its fill: it beats bigger and glows when
// the meter fills, shrinks a little when it drains, and its filled blocks flash while it is low.
class HeartMeter : public engine::Component {
public:
    // How much bigger the heart beats on a step up (a step down shrinks it by half of that), and
    // for how long, in seconds.
    float beatScale = 0.25f;
    float beatTime = 0.35f;
    // What the filled blocks glow toward while a step up beats.
    engine::Color glowColor{1, 0.62f, 0.72f, 1};
    // At or under this fill the filled blocks flash this colour, this many times a second.
    float lowFill = 0.3f;
    engine::Color warnColor{1, 1, 1, 1};
    float warnRate = 3;

    void Start() override;
    void LateUpdate() override;

    // How far the beat scales the heart now: 1 at rest, above it while a step up beats.
    float BeatScale() const { return shownScale_; }
    bool Warning() const { return warning_; }

    static void Reflect(engine::TypeBuilder<HeartMeter>& t);

private:
    void Beat(float fill);
    // Where the fill line runs on the screen; brings every block's shown rectangle up to date.
    float FillLine(float fill, bool fromTop);
    void Tint(float glow);

    struct Block {
        engine::Ref<engine::Image> image;
        engine::Color authored;
        engine::Rect shown; // on the screen, this frame
    };
    // The filled blocks under the heart, as authored.
    std::vector<Block> blocks_;
    float lastFill_ = -1; // none before the first frame
    float beatLeft_ = 0;  // seconds
    float beatSign_ = 1;  // 1 beats up, -1 shrinks
    float warnClock_ = 0; // seconds while low
    float shownScale_ = 1;
    engine::Vector3 authoredScale_ = engine::Vector3::one(); // the beat scales what the heart was given
    bool warning_ = false;
};

} // namespace game::Dancer
