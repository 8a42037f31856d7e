#pragma once

#include <functional>

#include "engine/packages/Tween.h"
#include "engine/packages/TweenHandle.h"

namespace engine {

// Tweens and callbacks on one timeline, played as one tween:
//   Sequence s = Sequence::Create();
//   s.Append(TweenColor(*renderer, flash, 0.2f)).AppendCallback([this] { Tick(); }).SetLoops(3);
// A tween added to a sequence belongs to it from then on: it runs, loops and dies with it, and
// is killed only through it. Items are added before the sequence starts (its first frame).
// When a frame passes several items they run in timeline order; callbacks also run when a yoyo
// loop passes them backwards. The sequence dies quietly as soon as any of its tweens' targets does.
class Sequence : public TweenHandle<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(uint64_t id) : TweenHandle(id) {}
    // A new, empty sequence on the current world.
    static Sequence Create();

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    Sequence& Append(const Sequence& sequence);
    // Alongside the last appended or inserted tween.
    Sequence& Join(const Tween& tween);
    Sequence& Join(const Sequence& sequence);
    Sequence& Insert(float atPosition, const Tween& tween);
    Sequence& Insert(float atPosition, const Sequence& sequence);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atPosition, std::function<void()> callback);

private:
    Sequence& Add(uint64_t child, int where, float at);
};

} // namespace engine
