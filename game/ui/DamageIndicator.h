#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

// The damage bar of a duel round.
class DamageIndicator : public engine::Component {
public:
    bool playing = false;
    void HideDamageIndicator() { playing = false; }
    void StartPlaying() { playing = true; }

    static void Reflect(engine::TypeBuilder<DamageIndicator>& t) {
        t.Method("HideDamageIndicator", &DamageIndicator::HideDamageIndicator)
            .Method("StartPlaying", &DamageIndicator::StartPlaying);
    }
};

} // namespace game
