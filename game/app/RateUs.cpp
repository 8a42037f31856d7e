/*
 * Forwards a call, reachable by name through reflection, to the platform's review prompt and keeps
 * no state.
 */
#include "game/app/RateUs.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/platform/Platform.h"
#include "engine/platform/ReviewPrompt.h"

namespace game {

void RateUs::Reflect(engine::TypeBuilder<RateUs>& t) {
    t.Method("CallRateUs", &RateUs::CallRateUs);
}

void RateUs::CallRateUs() {
    engine::Platform::reviewPrompt().RequestReview();
}

} // namespace game
