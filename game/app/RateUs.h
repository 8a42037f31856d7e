#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// The rate-the-game prompt: the platform's own review dialog, which decides by itself how often
// it appears.
class RateUs : public engine::Component {
public:
    void CallRateUs();

    static void Reflect(engine::TypeBuilder<RateUs>& t);
};

} // namespace game
