#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// The damage bar of a duel round.
class DamageIndicator : public engine::Component {
public:
    bool playing = false;
    void HideDamageIndicator() { playing = false; }
    void StartPlaying() { playing = true; }

    static void Reflect(engine::TypeBuilder<DamageIndicator>& t);
};

} // namespace game
