/*
 * Switches the component's own object off after a delay, by way of a coroutine.
 */
#include "game/level/DeactivateMe.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/GameObject.h"

namespace game {

void DeactivateMe::Reflect(engine::TypeBuilder<DeactivateMe>& t) {
    t.Method("DeactivateMeProc", &DeactivateMe::DeactivateMeProc);
}

void DeactivateMe::DeactivateMeProc(float delay) {
    // Each call starts its own wait, so of several calls the shortest delay acts first.
    StartCoroutine(DeactivateAfter(delay));
}

engine::Routine DeactivateMe::DeactivateAfter(float delay) {
    co_await engine::Seconds{delay};
    gameObject().SetActive(false);
}

} // namespace game
