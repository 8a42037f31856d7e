#include "game/dance/HeartMeter.h"

#include "engine/reflect/TypeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"

namespace game::Dancer {

using namespace engine;

void HeartMeter::Reflect(TypeBuilder<HeartMeter>& t) {
    t.Field("beatScale", &HeartMeter::beatScale)
        .Field("beatTime", &HeartMeter::beatTime)
        .Field("glowColor", &HeartMeter::glowColor)
        .Field("lowFill", &HeartMeter::lowFill)
        .Field("warnColor", &HeartMeter::warnColor)
        .Field("warnRate", &HeartMeter::warnRate);
}

void HeartMeter::Start() {
    authoredScale_ = transform().localScale();
    const Image* heart = GetComponent<Image>();
    for (Image* block : GetComponentsInChildren<Image>(true))
        if (block != heart && block->type == ImageType::Filled && block->GetComponent<UIRect>())
            blocks_.push_back({block, block->color, {}});
}

void HeartMeter::Beat(float fill) {
    const float dt = Time::deltaTime();
    // The meter moves in steps, so every change of the fill is one step: one beat.
    if (lastFill_ >= 0 && fill != lastFill_) {
        beatLeft_ = beatTime;
        beatSign_ = fill > lastFill_ ? 1.0f : -1.0f;
    }
    lastFill_ = fill;
    // Up and back down again over the beat.
    const float pulse =
        beatLeft_ > 0 && beatTime > 0 ? std::sin(Mathf::PI * (1 - beatLeft_ / beatTime)) : 0.0f;
    beatLeft_ = std::max(0.0f, beatLeft_ - dt);
    shownScale_ = 1 + pulse * beatScale * (beatSign_ > 0 ? 1.0f : -0.5f);
    transform().SetLocalScale(
        {authoredScale_.x * shownScale_, authoredScale_.y * shownScale_, authoredScale_.z});

    warning_ = fill <= lowFill;
    warnClock_ = warning_ ? warnClock_ + dt : 0;
    Tint(beatSign_ > 0 ? pulse : 0.0f);
}

void HeartMeter::Tint(float glow) {
    // On for the first half of every flash, so the warning starts with the colour showing.
    const bool flash = warning_ && std::fmod(warnClock_ * warnRate, 1.0f) < 0.5f;
    for (const Block& b : blocks_)
        if (Image* block = b.image.get())
            block->color = flash ? warnColor : Color::Lerp(b.authored, glowColor, glow);
}

float HeartMeter::FillLine(float fill, bool fromTop) {
    float lowest = 0, highest = 0, whole = 0;
    bool any = false;
    for (Block& b : blocks_) {
        const Image* block = b.image.get();
        const UIRect* rect = block ? block->GetComponent<UIRect>() : nullptr;
        b.shown = rect ? rect->ScreenRect() : Rect{};
        if (b.shown.height <= 0 || b.shown.width <= 0) continue;
        lowest = any ? std::min(lowest, b.shown.y) : b.shown.y;
        highest = any ? std::max(highest, b.shown.yMax()) : b.shown.yMax();
        whole += b.shown.width * b.shown.height;
        any = true;
    }
    if (!any) return 0;
    if (fill <= 0) return fromTop ? highest : lowest;
    if (fill >= 1) return fromTop ? lowest : highest;
    // The share of the blocks' area on the filled side of a line grows steadily as the line moves
    // on, so halving the range finds it, to well under a pixel.
    const auto filledShare = [&](float line) {
        float filled = 0;
        for (const Block& b : blocks_)
            if (b.shown.height > 0 && b.shown.width > 0)
                filled += b.shown.width * Mathf::Clamp(fromTop ? b.shown.yMax() - line : line - b.shown.y,
                                                       0.0f, b.shown.height);
        return filled / whole;
    };
    float below = lowest, above = highest;
    for (int i = 0; i < 20; ++i) {
        const float mid = (below + above) / 2;
        if ((filledShare(mid) < fill) != fromTop)
            below = mid;
        else
            above = mid;
    }
    return (below + above) / 2;
}

void HeartMeter::LateUpdate() {
    const Image* heart = GetComponent<Image>();
    if (!heart) return;
    Beat(heart->fillAmount());
    // Origin 1 fills a vertical image from its top down.
    const bool fromTop = heart->fillOrigin == 1;
    const float line = FillLine(heart->fillAmount(), fromTop);
    for (const Block& b : blocks_) {
        Image* block = b.image.get();
        if (!block || b.shown.height <= 0) continue;
        const Rect& r = b.shown;
        block->fillMethod = FillMethod::Vertical;
        block->fillOrigin = heart->fillOrigin;
        block->SetFillAmount(Mathf::Clamp01((fromTop ? r.yMax() - line : line - r.y) / r.height));
    }
}

} // namespace game::Dancer
