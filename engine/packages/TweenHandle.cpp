/*
 * Implements the shared controls as lookups: Core finds the state by id in the current world's
 * TweenWorld, and the method then reads or changes it directly, except that Kill goes through
 * TweenWorld. Nothing but the id is stored, so once a tween is over the setters do nothing and the
 * queries return false or 0.
 */
#include "engine/packages/TweenHandle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/packages/Sequence.h"
#include "engine/packages/Tween.h"
#include "engine/packages/TweenWorld.h"

namespace engine {

template <class Self> TweenCore* TweenHandle<Self>::Core() const {
    // Ids start at 1, so 0 marks a handle that never had a tween. Callers use the returned pointer
    // at once and do not keep it, because the core is freed after the tween ends.
    if (id_ == 0) return nullptr;
    TweenWorld* r = TweenWorld::Find();
    return r ? r->Get(id_) : nullptr;
}

template <class Self> Self& TweenHandle<Self>::SetDelay(float seconds) {
    // Goto subtracts the delay from the time played, so changing it after the start would make the
    // tween jump.
    if (TweenCore* c = Core(); c && !c->started)
        c->delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    return self();
}

template <class Self> Self& TweenHandle<Self>::SetLoops(int loops, LoopType type) {
    if (TweenCore* c = Core()) {
        // 0 becomes 1 and -5 becomes -1, the one value that means forever.
        c->loops = loops < 0 ? -1 : std::max(1, loops);
        c->loopType = type;
    }
    return self();
}

template <class Self> Self& TweenHandle<Self>::SetUpdate(bool independentUpdate) {
    if (TweenCore* c = Core()) c->realTime = independentUpdate;
    return self();
}

template <class Self> Self& TweenHandle<Self>::SetLink(Object& owner) {
    if (TweenCore* c = Core()) {
        c->link = owner.handle();
        c->linkOwner = TweenWorld::OwnerOf(owner);
    }
    return self();
}

template <class Self> Self& TweenHandle<Self>::OnComplete(std::function<void()> callback) {
    if (TweenCore* c = Core()) c->onComplete = std::move(callback);
    return self();
}

template <class Self> Self& TweenHandle<Self>::OnUpdate(std::function<void()> callback) {
    if (TweenCore* c = Core()) c->onUpdate = std::move(callback);
    return self();
}

template <class Self> Self& TweenHandle<Self>::OnStepComplete(std::function<void()> callback) {
    if (TweenCore* c = Core()) c->onStepComplete = std::move(callback);
    return self();
}

template <class Self> Self& TweenHandle<Self>::Pause() {
    if (TweenCore* c = Core()) c->paused = true;
    return self();
}

template <class Self> Self& TweenHandle<Self>::Play() {
    if (TweenCore* c = Core()) c->paused = false;
    return self();
}

template <class Self> void TweenHandle<Self>::Kill(bool complete) {
    if (TweenCore* c = Core()) TweenWorld::Find()->Kill(*c, complete);
}

template <class Self> bool TweenHandle<Self>::IsActive() const {
    return Core() != nullptr;
}

template <class Self> bool TweenHandle<Self>::IsPlaying() const {
    TweenCore* c = Core();
    return c && !c->paused;
}

template <class Self> float TweenHandle<Self>::Elapsed() const {
    TweenCore* c = Core();
    return c ? static_cast<float>(std::max(0.0, c->position - c->delay)) : 0;
}

template <class Self> float TweenHandle<Self>::Duration(bool includeLoops) const {
    TweenCore* c = Core();
    if (!c) return 0;
    return static_cast<float>(includeLoops ? c->Total() : c->duration);
}

template <class Self> int TweenHandle<Self>::CompletedLoops() const {
    TweenCore* c = Core();
    if (!c || c->duration <= 0) return 0;
    double done = std::floor(std::max(0.0, c->position - c->delay) / c->duration);
    int loops = c->EffectiveLoops();
    // With duration 2, delay 1 and position 6, 5 / 2 gives 2 finished loops. An endless tween is
    // capped at 2e9 so the count fits an int.
    return loops > 0 ? std::min(loops, static_cast<int>(done)) : static_cast<int>(std::min(done, 2e9));
}

// The member bodies live in this source file, so other files can link only against the types
// instantiated here.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

} // namespace engine
