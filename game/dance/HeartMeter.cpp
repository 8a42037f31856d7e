/*
 * Spreads one fill value over several separately drawn images. Start gathers the blocks, then
 * every LateUpdate turns the heart's fill into a height on the screen and cuts each block at that
 * height.
 */
#include "game/dance/HeartMeter.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"

namespace game::Dancer {

using namespace engine;

void HeartMeter::Reflect(TypeBuilder<HeartMeter>&) {}

void HeartMeter::Start() {
    const Image* heart = GetComponent<Image>();
    // The search can return the heart's own image too, which must stay out: its fill is the input
    // here.
    for (Image* block : GetComponentsInChildren<Image>(true))
        if (block != heart && block->type == ImageType::Filled && block->GetComponent<UIRect>())
            blocks_.emplace_back(block);
}

void HeartMeter::LateUpdate() {
    const Image* heart = GetComponent<Image>();
    const UIRect* area = GetComponent<UIRect>();
    if (!heart || !area) return;
    const Rect whole = area->ScreenRect();
    // Origin 1 fills a vertical image from its top down.
    const bool fromTop = heart->fillOrigin == 1;
    // From the top, a heart spanning 0 to 100 with fill 0.25 has its line at 75; a block from 60
    // to 90 then gets (90 - 75) / 30 = 0.5.
    const float line = fromTop ? whole.yMax() - whole.height * heart->fillAmount()
                               : whole.y + whole.height * heart->fillAmount();
    for (const Ref<Image>& ref : blocks_) {
        Image* block = ref.get();
        const UIRect* rect = block ? block->GetComponent<UIRect>() : nullptr;
        if (!rect) continue;
        const Rect r = rect->ScreenRect();
        // A block without height would divide by zero below.
        if (r.height <= 0) continue;
        block->fillMethod = FillMethod::Vertical;
        block->fillOrigin = heart->fillOrigin;
        block->SetFillAmount(Mathf::Clamp01((fromTop ? r.yMax() - line : line - r.y) / r.height));
    }
}

} // namespace game::Dancer
