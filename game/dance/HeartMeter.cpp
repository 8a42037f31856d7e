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
    const Image* heart = GetComponent<Image>();
    for (Image* block : GetComponentsInChildren<Image>(true))
        if (block != heart && block->type == ImageType::Filled && block->GetComponent<UIRect>())
            blocks_.push_back({block, block->color});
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
    transform().SetLocalScale({shownScale_, shownScale_, 1});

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

void HeartMeter::LateUpdate() {
    const Image* heart = GetComponent<Image>();
    const UIRect* area = GetComponent<UIRect>();
    if (!heart || !area) return;
    Beat(heart->fillAmount());
    const Rect whole = area->ScreenRect();
    // Origin 1 fills a vertical image from its top down.
    const bool fromTop = heart->fillOrigin == 1;
    const float line = fromTop ? whole.yMax() - whole.height * heart->fillAmount()
                               : whole.y + whole.height * heart->fillAmount();
    for (const Block& b : blocks_) {
        Image* block = b.image.get();
        const UIRect* rect = block ? block->GetComponent<UIRect>() : nullptr;
        if (!rect) continue;
        const Rect r = rect->ScreenRect();
        if (r.height <= 0) continue;
        block->fillMethod = FillMethod::Vertical;
        block->fillOrigin = heart->fillOrigin;
        block->SetFillAmount(Mathf::Clamp01((fromTop ? r.yMax() - line : line - r.y) / r.height));
    }
}

} // namespace game::Dancer
