#include "game/weapons/TweTargetCounter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Label.h"
#include "game/weapons/TweEnemyStatConrol.h"

namespace game {

using namespace engine;

void TweTargetCounter::Reflect(TypeBuilder<TweTargetCounter>& t) {
    t.Field("label", &TweTargetCounter::label)
        .Field("prefix", &TweTargetCounter::prefix)
        .Field("hint", &TweTargetCounter::hint)
        .Field("clearedHint", &TweTargetCounter::clearedHint)
        .Field("targetsLeft", &TweTargetCounter::targetsLeft);
}

void TweTargetCounter::Start() {
    for (TweEnemyStatConrol* target : FindObjectsOfType<TweEnemyStatConrol>()) targets_.emplace_back(target);
    Show();
}

// After the targets' own updates, so a target that broke this frame is already off the count.
void TweTargetCounter::LateUpdate() {
    Show();
}

void TweTargetCounter::Show() {
    const int left = static_cast<int>(std::count_if(targets_.begin(), targets_.end(), [](const auto& target) {
        const TweEnemyStatConrol* t = target.get();
        return t && !t->gameObject().destroyRequested();
    }));
    // The labels change only with the count: a frame with nothing broken writes no text.
    if (left == targetsLeft && shown_) return;
    targetsLeft = left;
    shown_ = true;
    if (Label* l = label.get()) l->SetText(prefix + std::to_string(targetsLeft));
    if (Label* h = hint.get(); h && targetsLeft == 0 && !targets_.empty() && !clearedHint.empty())
        h->SetText(clearedHint);
}

} // namespace game
