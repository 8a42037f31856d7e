/*
 * Builds a timeline by working out a start time for an item and passing it to the current world's
 * TweenWorld, which stores and plays it. A Sequence holds just an id, so the building calls look
 * the core up first and do nothing once it is gone.
 */
#include "engine/packages/Sequence.h"

#include <cmath>

#include "engine/packages/TweenWorld.h"

namespace engine {

namespace {
enum Where { kAppend, kJoin, kInsert };
}

Sequence Sequence::Create() {
    return Sequence(TweenWorld::For(World::Current()).Create(true).id);
}

Sequence& Sequence::Add(uint64_t child, int where, float at) {
    TweenCore* c = Core();
    if (!c) return *this;
    // Join reads lastStart, which intervals and callbacks leave alone: after a 1 s tween appended
    // at 0 and a 0.5 s interval, Append lands at 1.5 but Join still at 0.
    double position = where == kAppend ? c->duration : (where == kJoin ? c->lastStart : at);
    TweenWorld::Find()->Nest(*c, child, position);
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
    return Add(tween.id(), kAppend, 0);
}
Sequence& Sequence::Append(const Sequence& sequence) {
    return Add(sequence.id(), kAppend, 0);
}
Sequence& Sequence::Join(const Tween& tween) {
    return Add(tween.id(), kJoin, 0);
}
Sequence& Sequence::Join(const Sequence& sequence) {
    return Add(sequence.id(), kJoin, 0);
}
Sequence& Sequence::Insert(float atPosition, const Tween& tween) {
    return Add(tween.id(), kInsert, atPosition);
}
Sequence& Sequence::Insert(float atPosition, const Sequence& sequence) {
    return Add(sequence.id(), kInsert, atPosition);
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenCore* c = Core();
    // A gap is only a longer duration, not an item of its own.
    if (c && !c->started && std::isfinite(seconds) && seconds > 0) c->duration += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (TweenCore* c = Core()) TweenWorld::Find()->AddCallback(*c, c->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> callback) {
    if (TweenCore* c = Core()) TweenWorld::Find()->AddCallback(*c, atPosition, std::move(callback));
    return *this;
}

} // namespace engine
