#pragma once

#include <cstdint>
#include <functional>

#include "engine/packages/Ease.h"

namespace engine {

class Object;
struct TweenCore;

// The controls every tween and sequence shares. A handle is a number: copying it is cheap, and
// once the tween is over (completed, killed, or its target destroyed) every call on it does
// nothing and the queries read as inactive. Set options before the tween starts (and before a
// tween is added to a sequence); the calls chain:
//   TweenScale(t, {2, 2, 2}, 0.5f).SetEase(Ease::OutBack).SetDelay(1).OnComplete([this] { Grown(); });
template <class Self> class TweenHandle {
public:
    Self& SetDelay(float seconds);
    // loops: how many times it plays; -1 forever (one pass inside a sequence).
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: advances in real time, unaffected by the time scale (pause menus). Ignored inside a sequence.
    Self& SetUpdate(bool independentUpdate);
    // Dies quietly with this object too, not only with its target.
    Self& SetLink(Object& owner);
    Self& OnComplete(std::function<void()> callback);
    Self& OnUpdate(std::function<void()> callback);
    Self& OnStepComplete(std::function<void()> callback);
    Self& Pause();
    Self& Play();

    // With complete: jumps to the end (a tween looping forever finishes the loop under way), runs
    // what lies on the way and OnComplete once. Without: stops where it is, no callback.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    bool IsActive() const;
    bool IsPlaying() const;
    // Seconds played after the delay, over all loops.
    float Elapsed() const;
    // One loop, or all loops (infinity when it loops forever).
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    uint64_t id() const { return id_; }
    explicit operator bool() const { return IsActive(); }

protected:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : id_(id) {}
    TweenCore* Core() const;
    Self& self() { return static_cast<Self&>(*this); }

    uint64_t id_ = 0;
};

} // namespace engine
