/*
 * Times a pop-up's life by its animation: enabling it reads the clip on layer 0 and schedules the
 * object's destruction, while SetText fills the label separately.
 */
#include "game/scenery/FloatingText.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

using namespace engine;

void FloatingText::Reflect(TypeBuilder<FloatingText>& t) {
    t.Field("animator", &FloatingText::animator)
        .Field("damageText", &FloatingText::damageText)
        .Method("SetText", &FloatingText::SetText);
}

void FloatingText::OnEnable() {
    const Animator* a = animator.get();
    // A missing animator counts as an empty clip list, so both cases take the early exit below.
    const auto clips = a ? a->GetCurrentAnimatorClipInfo(0) : std::vector<AnimatorClipInfo>{};
    if (clips.empty() || !clips.front().clip) {
        // Left on screen it would stay there for the rest of the level.
        Log::Warning("FloatingText on '" + gameObject().name +
                     "' plays no clip to time itself by; it goes now");
        Destroy(&gameObject());
        return;
    }
    // The clip's own length is the delay: a 1.5 s clip removes the object 1.5 s after enabling.
    Destroy(&gameObject(), clips.front().clip->length);
}

void FloatingText::SetText(const std::string& text) {
    if (Label* label = damageText.get()) label->SetText(text);
}

} // namespace game
